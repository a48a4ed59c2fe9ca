// Start-up state, the port window's list, connecting through the port window or from the
// command line, and leaving the program.

#include "AnnouncedSimulator.h"
#include "HolderProcess.h"
#include "ModalScript.h"
#include "OpenFailureDetail.h"
#include "RefusingPort.h"
#include "SettingsBlock.h"
#include "StatusLine.h"
#include "WindowsTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <stdexcept>

// Copies the entries in display order, so two showings of a list can be compared as a whole as
// well as searched for one name. A combo without entries gives an empty list.
QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Far beyond what listing the ports takes: only a hang reaches it.
constexpr int ListingDeadline = 60'000;

// Drives the program's windows against a simulated device and checks what the user would see next
// to what the session, the document and the device hold. Qt Test calls init() and cleanup() around
// every test function and every data row, so no test builds on a connection left by another.
// Message boxes are modal, which is why a BoxDriver is created before the action that raises them;
// its seen list is read once that action has returned.
class ConnectTest : public WindowsTest {
    Q_OBJECT

    enum class Keep { Hidden, Shown };

    // Shows the port window, as Config. does but without its modal loop, and returns the list
    // that the showing brought.
    QStringList listAtShowing(Keep keep = Keep::Hidden)
    {
        // The spy has to exist before show(), since the showing is what sets the listing off.
        QSignalSpy listed(&portWindow(), &PortWindow::portsListed);
        portWindow().show();
        // wait() reports only a signal emitted while it waits. The helper therefore relies on
        // portsListed coming from the event loop after show() has returned.
        const bool arrived = listed.wait(ListingDeadline);
        // Runs after a timeout too, so the window does not stay open behind a failed listing. A
        // caller that asks for Shown has to hide the window itself.
        if (keep == Keep::Hidden)
            portWindow().hide();
        // A timeout gives a marker entry instead of an empty list, so a comparison can tell a list
        // that never came from one that came without ports. The combo keeps its entries while the
        // window is hidden, so reading them here is early enough.
        return arrived ? itemsOf(portForm().combo_porta) : QStringList{"(no list)"};
    }

    // Takes the expected state of the three buttons that depend on the connection; Config. and
    // Sair must be usable in every state. A failed check marks the test as failed but by default
    // returns from this helper only, so the calling test goes on.
    void expectButtons(bool ler, bool prog, bool gravar)
    {
        QCOMPARE(main().ler->isEnabled(), ler);
        QCOMPARE(main().prog->isEnabled(), prog);
        QCOMPARE(main().gravar->isEnabled(), gravar);
        QVERIFY(main().config->isEnabled());
        QVERIFY(main().sair->isEnabled());
    }

private Q_SLOTS:
    void init() { setUpWindows(); }

    void cleanup() { tearDownWindows(); }

    void startsNotConnected()
    {
        QCOMPARE(mainWindow().windowTitle(), QStringLiteral("Dorvane - Zelvo Programável v 2.2"));
        expectButtons(false, false, false);
        QVERIFY(!readoutRunning());
        for (QCheckBox* box :
             {main().heat_en, main().acel_rapida_en, main().sonda_en, main().banda_larga})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QVERIFY(!main().banda_larga->isEnabled());
        // The element type is spelled out because the widgets are of different classes: from a
        // bare braced list of mixed pointer types the compiler could not deduce one.
        for (QWidget* dependent : std::initializer_list<QWidget*>{
                 main().injecao_extra, main().temp_max_extra, main().var_inicial,
                 main().tempo_extra, main().tempo_ajuste, main().valor_lambda, main().Label11,
                 main().Label14, main().Label2, main().Label4, main().Label18, main().Label20})
            QVERIFY2(!dependent->isEnabled(), qPrintable(dependent->objectName()));
        for (StatusLight* light : {main().rpm_prg, main().map_prg, main().sync})
            QCOMPARE(light->color(), StatusLight::Color::Red);
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("600"));
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("1"));
        // Building and showing the windows must not talk to the device: not one byte has arrived
        // by now.
        QCOMPARE(device().bytesReceived(), 0u);
    }

    void answeringDeviceEnablesLerAndProgramar()
    {
        // Set before connecting, because the version is asked for while the port is being opened
        // and the box shows the answer.
        device().setVersion({2, 7});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("2.7"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Versão"));
        QVERIFY(document().connection().has_value());
        QVERIFY(session().portOpen());
        QVERIFY(!portWindow().isVisible());
        expectButtons(true, true, false);
        QVERIFY(!readoutRunning());
        QCOMPARE(device().receivedFrames().size(), 1u); // the version query, nothing read yet
    }

    // The two numbers are joined as plain decimals, not read as a fraction: 1 and 10 give "1.10",
    // not "1.1". The last two rows are the ends of what two bytes can hold, 0.0 and 255.255.
    void versionTexts_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.7") << 2 << 7 << "2.7";
        QTest::newRow("1.10") << 1 << 10 << "1.10";
        QTest::newRow("0.0") << 0 << 0 << "0.0";
        QTest::newRow("255.255") << 255 << 255 << "255.255";
    }

    void versionTexts()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        // The columns are int, while the device takes bytes. The casts lose nothing as long as the
        // rows stay within 0 to 255.
        device().setVersion({static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor)});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        // value(0) gives an empty entry if no box came up, so the comparison fails with a message
        // instead of indexing past the end.
        QCOMPARE(boxes.seen.value(0).text, text);
    }

    void silentDeviceLeavesEverythingDisabledAndThePortClosed()
    {
        // With this fault the port itself still opens and only the answer to the version query
        // stays out. That is why one box is expected here, against two for a port that does not
        // open, and why the port must be closed again afterwards.
        device().setFault({sim::Fault::Kind::Silent});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Falha"));
        // Only the opening sentence is compared; whatever advice follows it can change without
        // touching this test.
        QVERIFY(boxes.seen[0].detail.startsWith(
            QStringLiteral("A porta %1 abriu, mas o módulo não respondeu.").arg(windows->port())));
        QVERIFY(!document().connection().has_value());
        QVERIFY(!session().portOpen());
        expectButtons(false, false, false);
    }

    void portThatCannotBeOpenedGivesTwoMessages()
    {
        BoxDriver boxes;
        windows->connectTo(QStringLiteral("ttyNOSUCHPORT"));
        // The order counts: first the box about the port, then the one about the failed opening.
        // The port window must be gone after them, just as after a success.
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Invalid COMM Port"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Fail"));
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Erro ao abrir a Serial"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        QVERIFY(!document().connection().has_value());
        QVERIFY(!session().portOpen());
        QVERIFY(!portWindow().isVisible());
        expectButtons(false, false, false);
    }

    // The second message tells why the port did not open and what to do: causes brought about
    // on real ports.
    void openFailureSaysWhy_data()
    {
        // {port} stands for the simulator's port name, which is known only at run time. The test
        // puts it into both the typed name and the expected detail.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("heldBySleep");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no such port")
            << "ttyNOSUCHPORT" << false
            << "A porta ttyNOSUCHPORT não existe. O cabo está conectado? A lista de portas mostra "
               "as que existem agora.";
        QTest::newRow("not a serial port")
            << "/dev/null" << false
            << "/dev/null não é uma porta serial. Escolha uma porta da lista, como ttyUSB0 ou "
               "ttyACM0.";
        QTest::newRow("held by another program")
            << "{port}" << true
            << "A porta {port} está sendo usada pelo programa sleep. Feche esse programa e tente "
               "de novo.";
    }

    void openFailureSaysWhy()
    {
        QFETCH(QString, typed);
        QFETCH(bool, heldBySleep);
        QFETCH(QString, detail);
        // Declared outside the if so that the holding process lives until the test function
        // returns; inside the block it would be gone before connectTo(). Rows without a holder
        // start no process.
        std::optional<HolderProcess> holder;
        if (heldBySleep)
            holder.emplace("/dev/" + device().portName());
        BoxDriver boxes;
        // replace() changes typed in place and leaves names without the placeholder as they are,
        // so "/dev/null" goes through untouched.
        windows->connectTo(typed.replace("{port}", windows->port()));
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{"Fail: Invalid COMM Port [OK]",
                                                         "Falha: Erro ao abrir a Serial [OK]"}));
        QCOMPARE(boxes.seen[1].detail, detail.replace("{port}", windows->port()));
        QVERIFY(!session().portOpen());
        expectButtons(false, false, false);
    }

    // Causes a test run cannot bring about on a real port, as the serial port reports them.
    void reportedOpenFailureSaysWhy_data()
    {
        // The cause travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("cause");
        // Holds a group for the permission row and a holder for the busy rows. It is empty where
        // there is no name to report, which has to bring up a different text.
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("phrases");
        // The expected phrases name the account running the test, so it is looked up instead of
        // written into the rows.
        const QString user = loginName();
        QTest::newRow("no permission")
            << int(OpenOutcome::Cause::NoPermission) << "dialout"
            << QStringList{"o usuário " + user + " não está no grupo dialout",
                           "\n\n    sudo usermod -aG dialout " + user + "\n\n",
                           "só vale a partir do próximo login"};
        QTest::newRow("ModemManager")
            << int(OpenOutcome::Cause::Busy) << "ModemManager"
            << QStringList{"usada pelo ModemManager",
                           "/usr/lib/udev/rules.d/70-zelvo-usb-serial.rules",
                           "desconecte o cabo e conecte de novo"};
        QTest::newRow("a holder the system does not name")
            << int(OpenOutcome::Cause::Busy) << ""
            << QStringList{"usada por outro programa, e o sistema não diz qual",
                           "como o ModemManager, não aparecem para este usuário"};
        QTest::newRow("the kernel's console")
            << int(OpenOutcome::Cause::SystemConsole) << ""
            << QStringList{"A porta ttyUSB0 é o console do sistema",
                           "tire-a do parâmetro console= do kernel"};
    }

    void reportedOpenFailureSaysWhy()
    {
        QFETCH(int, cause);
        QFETCH(QString, named);
        QFETCH(QStringList, phrases);
        // The conditional below yields the member itself, not a copy, so the assignment goes into
        // the refusal: Busy fills holder, any other cause fills group. The ModemManager row thus
        // sets holder to "ModemManager", the permission row sets group to "dialout", and the
        // console row stores an empty group.
        OpenOutcome refusal = OpenOutcome::failed(OpenOutcome::Cause(cause));
        (refusal.cause == OpenOutcome::Cause::Busy ? refusal.holder : refusal.group) =
            named.toStdString();
        // init() has already opened windows on the simulator's port. They are closed first, then
        // opened again around a port that reports the prepared refusal, whatever name is typed.
        windows->closeWindows();
        windows->open(std::make_unique<RefusingPort>(refusal));
        BoxDriver boxes;
        windows->connectTo(QStringLiteral("ttyUSB0"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Erro ao abrir a Serial"));
        // as_const keeps the loop from detaching the shared list. Phrases are looked for one by
        // one, and a miss prints the whole detail.
        for (const QString& phrase : std::as_const(phrases))
            QVERIFY2(boxes.seen[1].detail.contains(phrase), qPrintable(boxes.seen[1].detail));
    }

    void cancelarAfterASuccessChangesNothing()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        main().gravar->setEnabled(true); // as after a Ler
        session().startLiveReadout();
        // false leaves the port window by Cancelar instead of OK. The single box counted below is
        // the version box of the first connection; the cancelled visit adds none and leaves port,
        // buttons and readout as they were.
        windows->connectTo(windows->port(), false);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(document().connection().has_value());
        QVERIFY(session().portOpen());
        expectButtons(true, true, true);
        QVERIFY(readoutRunning());
        session().stopLiveReadout();
    }

    void escapeClosesThePortWindowLikeCancelar()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        // Taken after the first connection has sent its version query, so an equal count at the
        // end shows that Escape sent nothing.
        const std::size_t frames = windows->framesSent();
        // The click on Config. further down does not return until the port window closes. The key
        // press is therefore queued first and runs inside the window's own loop; without it the
        // test would hang there.
        QTimer::singleShot(0, &portWindow(), [this] {
            // A name that cannot be opened makes a wrong outcome visible: if Escape acted like OK,
            // failure boxes would join the one version box and the connection would be lost.
            portForm().combo_porta->setEditText("ttyNOSUCHPORT");
            QTest::keyClick(portForm().combo_porta, Qt::Key_Escape);
        });
        main().config->click();
        QVERIFY(!portWindow().isVisible());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(document().connection().has_value() && session().portOpen());
        QCOMPARE(windows->framesSent(), frames);
        expectButtons(true, true, false);
    }

    // The list is taken again at every opening: a simulator started after the tool is offered,
    // one that went away is not, and the port chosen before stays chosen while it is listed.
    void portListIsTakenAtEveryOpening()
    {
        sim::SimulatedDevice later(unpacedSimulator());
        later.start();
        const QString laterPort = QString::fromStdString(later.portName());
        // Running is not enough to be offered: the simulator has been started but not yet
        // announced.
        QVERIFY(!listAtShowing().contains(laterPort));
        {
            // The announcement lasts as long as this object. The closing brace of the block
            // withdraws it, which is what the last two checks depend on.
            const Announced announced(later.portName());
            const QStringList items = listAtShowing();
            const qsizetype item = items.indexOf(laterPort);
            // indexOf() gives -1 for a port that is not listed; stopping here keeps that from
            // being used as a row number below.
            QVERIFY(item >= 0);
            QComboBox* combo = portForm().combo_porta;
            QCOMPARE(combo->itemData(int(item), Qt::ToolTipRole).toString(),
                     QStringLiteral("Simulador do Zelvo (zelvo-sim)"));
            combo->setCurrentIndex(int(item));
            // The third showing must bring the same entries in the same order, and the choice made
            // above must survive the list being taken again.
            QCOMPARE(listAtShowing(), items);
            QCOMPARE(combo->currentText(), laterPort);
        }
        QVERIFY(!listAtShowing().contains(laterPort));
        QVERIFY(portForm().combo_porta->currentText() != laterPort);
    }

    void portListIsTakenAgainWhenDroppedDown()
    {
        sim::SimulatedDevice later(unpacedSimulator());
        later.start();
        const QString laterPort = QString::fromStdString(later.portName());
        // The window stays open, because the list can only be dropped down in a visible window.
        // This first listing is complete before the simulator is announced, so the name can only
        // come from the second one.
        QVERIFY(!listAtShowing(Keep::Shown).contains(laterPort));
        const Announced announced(later.portName());
        // A fresh spy, created after the first listing, so the signal waited for is the one that
        // dropping the list down sets off.
        QSignalSpy listed(&portWindow(), &PortWindow::portsListed);
        portForm().combo_porta->showPopup();
        QVERIFY(listed.wait(ListingDeadline));
        portForm().combo_porta->hidePopup();
        portWindow().hide();
        QVERIFY(itemsOf(portForm().combo_porta).contains(laterPort));
    }

    // Any name the system takes: absolute paths, stable names under /dev/serial/by-id (links to
    // the terminal device), blanks around the name. The 10-character limit of old is gone.
    void longNamesAndBlanksAroundThemConnect_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("absolute") << "/dev/{port}";
        QTest::newRow("blanks around") << "   {port}  ";
        QTest::newRow("stable link")
            << "{links}/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
    }

    void longNamesAndBlanksAroundThemConnect()
    {
        QFETCH(QString, typed);
        // Stands in for /dev, so a by-id link can be made without rights on the system's own
        // directory. The link is created for every row but used by the last one only, and the
        // directory is removed when the test ends.
        const QTemporaryDir dev;
        QVERIFY(QDir(dev.path()).mkpath("serial/by-id"));
        QVERIFY(
            QFile::link("/dev/" + windows->port(),
                        dev.filePath("serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0")));
        const QString name =
            typed.replace("{port}", windows->port()).replace("{links}", dev.path());
        BoxDriver boxes;
        QTimer::singleShot(0, &portWindow(), [this, name] {
            // insert() adds at the cursor, so a name left in the field would run together with the
            // new one.
            portForm().combo_porta->setEditText("");
            portForm().combo_porta->lineEdit()->insert(name); // as typed: within maxLength
            portForm().button_OK->click();
        });
        main().config->click();
        QCOMPARE(describeBoxes(boxes.seen), QStringList{"Versão: 2.7 [OK]"});
        QVERIFY(session().portOpen());
    }

    // zelvo --port NAME: as Config. and OK on NAME, without the port window.
    void portFromTheCommandLineConnectsAsOk_data()
    {
        QTest::addColumn<bool>("simulator");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("answering") << true << QStringList{"Versão: 2.7 [OK]"};
        QTest::newRow("no such port")
            << false
            << QStringList{"Fail: Invalid COMM Port [OK]", "Falha: Erro ao abrir a Serial [OK]"};
    }

    void portFromTheCommandLineConnectsAsOk()
    {
        QFETCH(bool, simulator);
        QFETCH(QStringList, messages);
        BoxDriver boxes;
        // The row's flag picks the name and also serves as the expected result: port open and the
        // first two buttons enabled when it is true, everything off when it is false. Gravar stays
        // disabled either way, since nothing has been read.
        mainWindow().connectOnStart(simulator ? windows->port() : QStringLiteral("ttyNOSUCHPORT"));
        QCOMPARE(describeBoxes(boxes.seen), messages);
        QVERIFY(!portWindow().isVisible());
        QCOMPARE(session().portOpen(), simulator);
        expectButtons(simulator, simulator, false);
    }

    void failedConfigAfterASuccessStopsTheTimerAndKeepsTheLearntLights()
    {
        // The block is fetched, one bit is set and the whole block is put back, so the other
        // settings stay as they were. The bit is what turns map_prg to Lime when the settings are
        // read.
        sim::SettingsBlock block = device().settings();
        block[settings::FeatureByte] |= feature::MapProgrammed;
        device().setSettings(block);
        windows->connectAndRead();
        expectButtons(true, true, true);
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Lime);
        BoxDriver boxes;
        // Set only after a successful read, so there are learnt lights and a running readout for
        // the failing connection to act on.
        device().setFault({sim::Fault::Kind::Silent});
        windows->connectTo(windows->port());
        expectButtons(false, false, false);
        QVERIFY(!readoutRunning());
        // The two lights part here: sync falls back to Red with the lost connection, while map_prg
        // keeps what the earlier read found out.
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Lime);
    }

    // The port opened may lead to another car, under the same name too: nothing read from the
    // last one is written to it before a Ler of this connection.
    void configOpeningAPortWantsALerBeforeGravar_data()
    {
        QTest::addColumn<bool>("samePort");
        QTest::newRow("the same port") << true;
        QTest::newRow("another device's port") << false;
    }

    void configOpeningAPortWantsALerBeforeGravar()
    {
        QFETCH(bool, samePort);
        sim::SimulatedDevice other(unpacedSimulator());
        other.start();
        sim::SettingsBlock otherSettings = other.settings();
        otherSettings[12] = 0x10; // another cold-start injection
        other.setSettings(otherSettings);
        windows->connectAndRead();
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QVERIFY(readoutRunning());

        BoxDriver boxes;
        windows->connectTo(samePort ? windows->port() : QString::fromStdString(other.portName()));
        // Gravar was enabled by the read before; opening a port takes that back even when it is
        // the same one.
        expectButtons(true, true, false);
        QVERIFY(!readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);

        main().ler->click();
        expectButtons(true, true, true);
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        // Byte 12 tells which device was read. The first simulator holds 0xC4 there and the other
        // was given 0x10, so the block must come from the port opened last.
        QCOMPARE(document().block()[12], samePort ? 0xC4 : 0x10);
        session().stopLiveReadout();
    }

    // Whatever is thrown while the port window connects (a box that runs out of memory, a
    // handler of its own), the main window it locked takes input again and closes.
    void aThrowOnTheWayToConnectFreesTheMainWindow()
    {
        BoxDriver boxes;
        // The handler is called within the emit, so the exception comes out in the middle of
        // connecting, after the main window has been locked. Its text must reach the user in a
        // single box, and the checks below go through what the lock had taken away.
        connect(&portWindow(), &PortWindow::connecting, this,
                [] { throw std::runtime_error("Sem memória"); });
        mainWindow().connectOnStart(windows->port());
        QCOMPARE(describeBoxes(boxes.seen), QStringList{"Zelvo Programável: Sem memória. [OK]"});
        QVERIFY(!mainWindow().busy());
        QVERIFY(mainWindow().statusLine().activity().isEmpty());
        QVERIFY(mainWindow().menu().openSettings->isEnabled());
        QVERIFY(mainWindow().close());
        QVERIFY(!mainWindow().isVisible());
    }

    void sairEndsTheProgramAndReleasesThePort()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const std::size_t bytesBefore = device().bytesReceived();
        // Queued, because exec() blocks and a quit requested before it starts would have no
        // effect. The click is delivered once the loop is running.
        QTimer::singleShot(0, main().sair, &QToolButton::click);
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!mainWindow().isVisible());
        QCOMPARE(boxes.seen.size(), 1); // no question on the way out
        // The windows are taken down before the byte count is compared, so the check covers both
        // leaving the program and closing the port: neither may send anything.
        windows->closeWindows();
        QCOMPARE(device().bytesReceived(), bytesBefore);
        FrameLink again{makeSystemSerialPort()};
        QVERIFY(again.openPort(device().portName())); // the exclusive hold is gone
    }
};

// A main of its own, because the test runs through runShellTest instead of QTEST_MAIN. The moc
// include below has to stay, since a Q_OBJECT class defined in a .cpp file needs its meta-object
// code compiled in with it.
int main(int argc, char** argv)
{
    return runShellTest<ConnectTest>(argc, argv);
}

#include "tst_connect.moc"
