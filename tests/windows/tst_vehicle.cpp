// Which car the settings belong to: Dados do veículo, the question at the first Salvar, the
// record in saved files and in a Ler's backup, through the main window against the simulator.

#include "ModalScript.h"
#include "WindowsTest.h"

#include "BackupStore.h"
#include "SettingsFile.h"
#include "SettingsFileIo.h"
#include "VehicleDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const VehicleRecord CarA{QStringLiteral("ABC1D23"), QStringLiteral("Gol 1.0"),
                         QStringLiteral("José"), QStringLiteral("Bico 3 trocado.\nRevisar.")};

VehicleDialog* openVehicleDialog()
{
    return qobject_cast<VehicleDialog*>(QApplication::activeModalWidget());
}

// Types record into the open dialog.
void type(VehicleDialog& dialog, const VehicleRecord& record)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("placa"))->setText(record.plate);
    dialog.findChild<QLineEdit*>(QStringLiteral("modelo"))->setText(record.model);
    dialog.findChild<QLineEdit*>(QStringLiteral("cliente"))->setText(record.customer);
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("observacoes"))->setPlainText(record.notes);
}

QPushButton* button(QDialog& dialog, const QString& text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The step that names path in the file dialog and accepts it.
ModalScript::Step choosingFile(const QString& path)
{
    return {[] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
            [path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }};
}

std::optional<SettingsFileContent> contentOf(const QString& path)
{
    SettingsFileReading reading = loadSettingsFile(path);
    if (auto* content = std::get_if<SettingsFileContent>(&reading))
        return std::move(*content);
    return std::nullopt;
}

} // namespace

class VehicleTest : public WindowsTest {
    Q_OBJECT

    QString file(const char* name) const { return files_->filePath(QString::fromUtf8(name)); }
    BackupStore backups() const
    {
        return BackupStore(data_->filePath(QStringLiteral("Zelvo Programável/backups")));
    }
    std::optional<SettingsFileContent> newestBackup() const
    {
        const QStringList names = backups().backups();
        if (names.isEmpty())
            return std::nullopt;
        return contentOf(backups().folder() + u'/' + names.back());
    }

    // Arquivo > Dados do veículo… with record typed and OK pressed.
    void confirmVehicle(const VehicleRecord& record)
    {
        ModalScript script({{[] { return openVehicleDialog() != nullptr; },
                             [record] {
                                 type(*openVehicleDialog(), record);
                                 openVehicleDialog()->accept();
                             }}});
        mainWindow().menu().vehicle->trigger();
        QVERIFY(script.finished());
    }

    std::optional<QTemporaryDir> data_;
    std::optional<QTemporaryDir> files_;

private Q_SLOTS:
    void init()
    {
        data_.emplace();
        files_.emplace();
        qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
        setUpWindows();
    }

    void cleanup()
    {
        tearDownWindows();
        files_.reset();
        data_.reset();
    }

    void theDialogTakesTheRecordWithinItsLimits()
    {
        confirmVehicle(CarA);
        QCOMPARE(model().vehicle(), std::optional(CarA));

        // One character too many: told, and the dialog stays open with what was typed.
        BoxDriver boxes;
        const QString tooLong(VehiclePlateLimit + 1, u'P');
        VehicleRecord shownFirst;
        QString stillTyped;
        ModalScript script({
            {[] { return openVehicleDialog() != nullptr; },
             [&] {
                 shownFirst = openVehicleDialog()->record();
                 openVehicleDialog()
                     ->findChild<QLineEdit*>(QStringLiteral("placa"))
                     ->setText(tooLong);
                 openVehicleDialog()->accept();
             }},
            {[] { return openVehicleDialog() != nullptr; },
             [&] {
                 stillTyped = openVehicleDialog()->record().plate;
                 openVehicleDialog()->reject();
             }},
        });
        mainWindow().menu().vehicle->trigger();
        QVERIFY(script.finished());
        QCOMPARE(shownFirst, CarA); // the dialog shows the record held
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Placa tem 17 caracteres; o limite é 16."));
        QCOMPARE(stillTyped, tooLong);
        QCOMPARE(model().vehicle(), std::optional(CarA)); // Cancelar changes nothing
    }

    // The first Salvar without a car asks for one; the answer decides the file and whether
    // the next Salvar asks again.
    void theFirstSaveWithoutACarAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<std::optional<VehicleRecord>>("inFile");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("typed") << "OK" << true << std::optional(CarA) << false;
        QTest::newRow("skipped") << "Salvar sem dados" << true << std::optional<VehicleRecord>()
                                 << false;
        QTest::newRow("cancelled") << "Cancelar" << false << std::optional<VehicleRecord>() << true;
    }

    void theFirstSaveWithoutACarAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        QFETCH(std::optional<VehicleRecord>, inFile);
        QFETCH(bool, asksAgain);
        windows->connectAndRead();
        std::vector<ModalScript::Step> steps{
            {[] { return openVehicleDialog() != nullptr; },
             [answer] {
                 type(*openVehicleDialog(), CarA);
                 button(*openVehicleDialog(), answer)->click();
             }},
        };
        if (saved)
            steps.push_back(choosingFile(file("carro.zelvo")));
        {
            ModalScript script(std::move(steps));
            mainWindow().menu().saveSettings->trigger();
            QVERIFY(script.finished());
        }
        const std::optional<SettingsFileContent> content = contentOf(file("carro.zelvo"));
        QCOMPARE(content.has_value(), saved);
        if (saved)
            QCOMPARE(content->vehicle, inFile);

        // The next Salvar: straight to the file dialog, or the question again.
        bool asked = false;
        ModalScript again({{[] { return QApplication::activeModalWidget() != nullptr; },
                            [&] {
                                asked = openVehicleDialog() != nullptr;
                                qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                            }}});
        mainWindow().menu().saveSettings->trigger();
        QVERIFY(again.finished());
        QCOMPARE(asked, asksAgain);
        session().stopLiveReadout();
    }

    // A Ler's backup names the car only when it was confirmed on this connection; the last
    // car's record never moves to another module.
    void aBackupNamesOnlyTheCarConfirmedOnThisConnection()
    {
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        confirmVehicle(CarA);
        main().ler->click();
        QCOMPARE(newestBackup()->vehicle, std::optional(CarA));
        QCOMPARE(model().vehicle(), std::optional(CarA));

        // Another module (another simulator): its backup names no car, and after its Ler
        // neither does the window.
        sim::SimulatedDevice carB(unpacedSimulator());
        sim::SettingsBlock other = device().settings();
        other[settings::StartInjection] ^= 0x10;
        carB.setSettings(other);
        carB.start();
        {
            BoxDriver boxes;
            windows->connectTo(QString::fromStdString(carB.portName()));
        }
        QCOMPARE(model().vehicle(), std::optional(CarA)); // the settings shown are still A's
        QCOMPARE(model().moduleVehicle(), std::nullopt);
        main().ler->click();
        QCOMPARE(backups().backups().size(), 2);
        QCOMPARE(newestBackup()->settings, other);
        QCOMPARE(newestBackup()->vehicle, std::nullopt);
        QCOMPARE(model().vehicle(), std::nullopt);
        session().stopLiveReadout();
        carB.stop();
    }

    void aSavedFileCarriesTheCarAndOpeningOneTakesIts()
    {
        windows->connectAndRead();
        confirmVehicle(CarA);
        mainWindow().saveSettingsFile(file("a.zelvo"));
        QCOMPARE(contentOf(file("a.zelvo"))->vehicle, std::optional(CarA));

        SettingsFileContent noCar = *contentOf(file("a.zelvo"));
        noCar.vehicle.reset();
        QCOMPARE(saveSettingsFile(file("sem-carro.zelvo"), noCar, u'.'), std::nullopt);
        mainWindow().openSettingsFile(file("sem-carro.zelvo"));
        QCOMPARE(model().vehicle(), std::nullopt);
        mainWindow().openSettingsFile(file("a.zelvo"));
        QCOMPARE(model().vehicle(), std::optional(CarA));
        session().stopLiveReadout();
    }
};

int main(int argc, char** argv)
{
    return runShellTest<VehicleTest>(argc, argv);
}

#include "tst_vehicle.moc"
