// Text from outside the program shown as written wherever the windows show it: a port's name, a
// USB adapter's descriptor strings, a file's name and vehicle record, the backup folder. Markup
// in it is data; a picture it names is never read.

#include "ModalScript.h"
#include "OwnFolders.h"
#include "WindowsTest.h"

#include "BackupsDialog.h"
#include "ComparisonDialog.h"
#include "DrawnText.h"
#include "PortDetails.h"
#include "StatusLine.h"
#include "VehicleDialog.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// No slash: it goes into file names too.
const QString Picture = QStringLiteral("<img src=\"nonexistent.png\">");

// The texts of every label of widget and its children, as drawn.
QStringList drawnLabels(const QWidget& widget)
{
    QStringList drawn;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        drawn << drawnText(*label);
    return drawn;
}

template <typename Dialog> Dialog* openDialog()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

} // namespace

class OutsideTextTest : public WindowsTest {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        folders_.emplace();
        setUpWindows();
    }

    void cleanup()
    {
        tearDownWindows();
        folders_.reset();
    }

    // What a USB adapter calls itself goes into the port list's tips.
    void portTipsShowTheAdaptersStringsAsWritten()
    {
        PortEntry adapter;
        adapter.name = QStringLiteral("ttyUSB0");
        adapter.kind = PortEntry::Kind::UsbAdapter;
        adapter.maker = QStringLiteral("<b>FTDI</b>");
        adapter.product = Picture;
        adapter.serialNumber = QStringLiteral("<i>A10K1234</i>");
        windows->ports.list = [adapter] { return QList<PortEntry>{adapter}; };
        windows->closeWindows();
        windows->open(makeSystemSerialPort());
        QSignalSpy listed(&portWindow(), &PortWindow::portsListed);
        QVERIFY(listed.wait(10'000));
        const QString tip = portForm().combo_porta->itemData(0, Qt::ToolTipRole).toString();
        QCOMPARE(drawnText(tip), portDetails(adapter));
    }

    // A port named with markup (any path may be typed, or given with --port): the status line's
    // notes and tips, and Dados do veículo, which names the port.
    void aPortNamedWithMarkupIsShownAsWritten()
    {
        QTemporaryDir links;
        const QString port = links.filePath("<b>porta" + Picture); // no closing tag: no slash
        QVERIFY(QFile::link("/dev/" + windows->port(), port));
        {
            BoxDriver boxes;
            windows->connectTo(port);
            QCOMPARE(document().connection()->port, port);
        }
        const StatusLine& line = mainWindow().statusLine();
        QVERIFY(line.connection().startsWith(port));
        for (const QLabel* area : line.findChildren<QLabel*>())
            QCOMPARE(drawnText(area->toolTip()), area->text());
        QVERIFY(drawnLabels(line).contains(line.connection()));

        QStringList dialogLabels;
        ModalScript script({{[] { return openDialog<VehicleDialog>() != nullptr; },
                             [&] {
                                 dialogLabels = drawnLabels(*openDialog<VehicleDialog>());
                                 openDialog<VehicleDialog>()->reject();
                             }}});
        mainWindow().menu().vehicle->trigger();
        QVERIFY(script.finished());
        QVERIFY2(dialogLabels.join(u'|').contains(" em " + port + " até"),
                 qPrintable(dialogLabels.join(u'|')));
        session().stopLiveReadout();
    }

    // Comparar com arquivo names the file and the car its record names.
    void theComparedFileAndItsCarAreShownAsWritten()
    {
        windows->connectAndRead();
        const VehicleRecord car{QStringLiteral("ABC1D23"), "<b>Gol</b>", Picture, {}};
        ModalScript typing({{[] { return openDialog<VehicleDialog>() != nullptr; },
                             [car] {
                                 auto* dialog = openDialog<VehicleDialog>();
                                 dialog->findChild<QLineEdit*>("placa")->setText(car.plate);
                                 dialog->findChild<QLineEdit*>("modelo")->setText(car.model);
                                 dialog->findChild<QLineEdit*>("cliente")->setText(car.customer);
                                 dialog->accept();
                             }}});
        mainWindow().menu().vehicle->trigger();
        QVERIFY(typing.finished());
        const QString path = folders_->files.filePath("<i>carro" + Picture + ".zelvo");
        mainWindow().saveSettingsFile(path);
        QVERIFY(QFile::exists(path));

        QStringList shown;
        ModalScript comparing({{[] { return openDialog<ComparisonDialog>() != nullptr; },
                                [&] {
                                    shown = drawnLabels(*openDialog<ComparisonDialog>());
                                    openDialog<ComparisonDialog>()->reject();
                                }}});
        mainWindow().compareSettingsFile(path);
        QVERIFY(comparing.finished());
        QVERIFY2(shown.contains("Arquivo: " + path + "\nVeículo: ABC1D23, <b>Gol</b>, " + Picture),
                 qPrintable(shown.join(u'|')));
        session().stopLiveReadout();
    }

    void theBackupFolderIsShownAsWritten()
    {
        const QString folder = "/tmp/<b>backups</b>" + Picture;
        const BackupsDialog dialog({}, folder, nullptr);
        QVERIFY(drawnLabels(dialog).contains("Backups em " + folder +
                                             ", por placa; o mais novo primeiro."));
    }

    // Conectar automaticamente's progress window names the port it tries.
    void theAutomaticConnectionsProgressShowsThePortAsWritten()
    {
        PortEntry candidate;
        candidate.name = "<b>ttyUSB9</b>" + Picture;
        candidate.kind = PortEntry::Kind::UsbAdapter;
        QStringList progressLabels;
        connect(&portWindow(), &PortWindow::connecting, this, [&progressLabels] {
            for (const QWidget* window : QApplication::topLevelWidgets())
                if (const auto* progress = qobject_cast<const QProgressDialog*>(window))
                    progressLabels << drawnLabels(*progress);
        });
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        portWindow().connectAutomatically({candidate}, [](bool) {});
        QVERIFY2(progressLabels.contains("Tentando a porta " + candidate.name + " (1 de 1)..."),
                 qPrintable(progressLabels.join(u'|')));
    }

private:
    std::optional<OwnFolders> folders_;
};

int main(int argc, char** argv)
{
    return runShellTest<OutsideTextTest>(argc, argv);
}

#include "tst_outside_text.moc"
