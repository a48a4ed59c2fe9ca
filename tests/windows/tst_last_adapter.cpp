// The adapter last connected through: remembered in the windows' settings, preselected at the
// next start, and Arquivo > Conectar a <porta> back to it in one step while it is listed. The
// simulator's terminal stands for a USB adapter that udev names in /dev/serial/by-id.

#include "ModalScript.h"
#include "WindowsTest.h"

#include <QAction>
#include <QMutex>
#include <QSignalSpy>

namespace {

PortEntry entry(const QString& name, PortEntry::Kind kind, const QString& identity = {})
{
    PortEntry port;
    port.name = name;
    port.kind = kind;
    port.identity = identity;
    return port;
}

const QString FtdiById = QStringLiteral("by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0");

} // namespace

class LastAdapterTest : public WindowsTest {
    Q_OBJECT

    QMutex mutex;
    QList<PortEntry> listed; // what the port window's next listing finds

    void list(const QList<PortEntry>& ports)
    {
        const QMutexLocker lock(&mutex);
        listed = ports;
    }

    PortEntry adapter() { return entry(windows->port(), PortEntry::Kind::UsbAdapter, FtdiById); }
    PortEntry bareUsb() { return entry(QStringLiteral("ttyUSB0"), PortEntry::Kind::UsbAdapter); }

    // The windows closed and opened again on the same settings, their first list taken.
    void restart()
    {
        windows->closeWindows();
        windows->open(makeSystemSerialPort());
        QSignalSpy first(&portWindow(), &PortWindow::portsListed);
        QVERIFY(first.wait(10'000));
    }

    // A list taken anew, as when Arquivo opens.
    void listAgain()
    {
        QSignalSpy again(&portWindow(), &PortWindow::portsListed);
        portWindow().listPorts();
        QVERIFY(again.wait(10'000));
    }

    QAction& reconnect() { return *mainWindow().menu().reconnect; }
    QString preselected() { return portForm().combo_porta->currentText(); }

private Q_SLOTS:
    void init()
    {
        setUpWindows();
        windows->ports.list = [this] {
            const QMutexLocker lock(&mutex);
            return listed;
        };
        list({entry(QStringLiteral("ttyS0"), PortEntry::Kind::BuiltIn), bareUsb(), adapter()});
        restart();
    }

    void cleanup() { tearDownWindows(); }

    void rememberedAdapterIsPreselectedAndReconnectedTo()
    {
        // Nothing remembered yet: the first USB adapter, and no port to connect back to.
        QCOMPARE(preselected(), QStringLiteral("ttyUSB0"));
        QVERIFY(!reconnect().isEnabled());
        QCOMPARE(reconnect().text(), QStringLiteral("Conectar ao último adaptador"));
        QCOMPARE(reconnect().shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));

        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        QVERIFY(reconnect().isEnabled());
        QCOMPARE(reconnect().text(), QStringLiteral("Conectar a %1").arg(windows->port()));

        restart();
        QCOMPARE(preselected(), windows->port());
        QVERIFY(reconnect().isEnabled());
        QVERIFY(!session().portOpen());
        BoxDriver boxes;
        reconnect().trigger();
        QCOMPARE(describeBoxes(boxes.seen), QStringList{"Versão: 2.7 [OK]"});
        QVERIFY(session().portOpen());
        QCOMPARE(document().connection()->port, windows->port());
    }

    // Absent, or only under a name that another device may have now: nothing to connect to.
    void anAbsentAdapterIsNotConnectedTo()
    {
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        list({bareUsb(), entry(windows->port(), PortEntry::Kind::UsbAdapter)});
        restart();
        QCOMPARE(preselected(), QStringLiteral("ttyUSB0"));
        QVERIFY(!reconnect().isEnabled());
        const std::size_t frames = windows->framesSent();
        BoxDriver boxes;
        // An action left enabled from before: its handler still finds the adapter absent.
        reconnect().setEnabled(true);
        reconnect().trigger();
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!session().portOpen());
        QCOMPARE(windows->framesSent(), frames);

        // Back in the list: the menu takes it in when it opens.
        list({bareUsb(), adapter()});
        listAgain();
        QVERIFY(reconnect().isEnabled());
    }

    // A port that nothing identifies, connected to last, leaves the adapter remembered before.
    void aSimulatorDoesNotReplaceTheAdapter()
    {
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        list({bareUsb(), entry(windows->port(), PortEntry::Kind::Simulator)});
        restart();
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        list({bareUsb(), adapter()});
        restart();
        QCOMPARE(preselected(), windows->port());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<LastAdapterTest>(argc, argv);
}
#include "tst_last_adapter.moc"
