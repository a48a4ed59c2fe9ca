// Start-up state, connecting through the port window, and leaving the program.

#include "SimulatorRegistry.h"
#include "WindowsTest.h"

#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>

class ConnectTest : public WindowsTest {
    Q_OBJECT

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
        QVERIFY(!mainWindow().liveTimer()->isActive());
        for (QCheckBox* box :
             {main().heat_en, main().acel_rapida_en, main().sonda_en, main().banda_larga})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QVERIFY(!main().banda_larga->isEnabled());
        for (QWidget* dependent : std::initializer_list<QWidget*>{
                 main().injecao_extra, main().temp_max_extra, main().var_inicial,
                 main().tempo_extra, main().tempo_ajuste, main().valor_lambda, main().Label11,
                 main().Label14, main().Label2, main().Label4, main().Label18, main().Label20})
            QVERIFY2(!dependent->isEnabled(), qPrintable(dependent->objectName()));
        for (StatusLight* light : {main().rpm_prg, main().map_prg, main().sync})
            QCOMPARE(light->color(), StatusLight::Color::Red);
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("600"));
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("1"));
        QCOMPARE(device().bytesReceived(), 0u);
    }

    void answeringDeviceEnablesLerAndProgramar()
    {
        device().setVersion({2, 7});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("2.7"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Versão"));
        QVERIFY(portWindow().deviceAnswered());
        QVERIFY(link().connected());
        QVERIFY(!portWindow().isVisible());
        expectButtons(true, true, false);
        QVERIFY(!mainWindow().liveTimer()->isActive());
        QCOMPARE(device().receivedFrames().size(), 1u); // the version query, nothing read yet
    }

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
        device().setVersion({static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor)});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        QCOMPARE(boxes.seen.value(0).text, text);
    }

    void silentDeviceLeavesEverythingDisabledAndThePortClosed()
    {
        device().setFault({sim::Fault::Kind::Silent});
        BoxDriver boxes;
        windows->connectTo(windows->port());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Falha"));
        QVERIFY(!portWindow().deviceAnswered());
        QVERIFY(!link().connected());
        expectButtons(false, false, false);
    }

    void portThatCannotBeOpenedGivesTwoMessages()
    {
        BoxDriver boxes;
        windows->connectTo(QStringLiteral("ttyNOSUCHPORT"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Invalid COMM Port"));
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Fail"));
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Erro ao abrir a Serial"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        QVERIFY(!portWindow().deviceAnswered());
        QVERIFY(!link().connected());
        QVERIFY(!portWindow().isVisible());
        expectButtons(false, false, false);
    }

    void cancelarAfterASuccessChangesNothing()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        main().gravar->setEnabled(true); // as after a Ler
        mainWindow().liveTimer()->start();
        windows->connectTo(windows->port(), false);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(portWindow().deviceAnswered());
        QVERIFY(link().connected());
        expectButtons(true, true, true);
        QVERIFY(mainWindow().liveTimer()->isActive());
        mainWindow().liveTimer()->stop();
    }

    void escapeClosesThePortWindowLikeCancelar()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const std::size_t frames = windows->framesSent();
        QTimer::singleShot(0, &portWindow(), [this] {
            portWindow().ui().combo_porta->setEditText("ttyNOSUCHPORT");
            QTest::keyClick(portWindow().ui().combo_porta, Qt::Key_Escape);
        });
        main().config->click();
        QVERIFY(!portWindow().isVisible());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(portWindow().deviceAnswered() && link().connected());
        QCOMPARE(windows->framesSent(), frames);
        expectButtons(true, true, false);
    }

    // The list is the one taken when the windows were created, the same at every opening.
    void portListIsTakenWhenTheWindowsAreCreated()
    {
        struct Announced {
            explicit Announced(const std::string& port)
            {
                if (!simulator_ports::registerPort(port))
                    throw std::runtime_error("the simulator registry is unavailable");
            }
            ~Announced() { simulator_ports::unregisterPort(); }
        };
        sim::SimulatedDevice later(unpacedSimulator());
        later.start();
        windows->closeWindows();
        {
            Announced atStart(device().portName());
            windows->open(makeSystemSerialPort());
        }
        Announced afterStart(later.portName());

        const auto openAndList = [this] {
            QStringList items;
            QString shown;
            QTimer::singleShot(0, &portWindow(), [&] {
                const QComboBox* combo = portWindow().ui().combo_porta;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                shown = combo->currentText();
                portWindow().ui().button_Cancel->click();
            });
            main().config->click();
            return std::pair{items, shown};
        };
        const auto [items, shown] = openAndList();
        QVERIFY(items.contains(windows->port()));
        QVERIFY(!items.contains(QString::fromStdString(later.portName())));
        QCOMPARE(shown, items.first());
        QCOMPARE(openAndList().first, items);
    }

    void portNameIsLimitedToTenCharacters()
    {
        QTimer::singleShot(0, &portWindow(), [this] {
            portWindow().ui().combo_porta->setEditText("");
            QTest::keyClicks(portWindow().ui().combo_porta, "ttyUSB0123456789");
            QCOMPARE(portWindow().ui().combo_porta->currentText().size(), 10);
            portWindow().ui().button_Cancel->click();
        });
        main().config->click();
        QVERIFY(!portWindow().isVisible());
    }

    void failedConfigAfterASuccessStopsTheTimerAndKeepsTheLearntLights()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        main().gravar->setEnabled(true);
        main().sync->setColor(StatusLight::Color::Lime);
        main().map_prg->setColor(StatusLight::Color::Lime);
        mainWindow().liveTimer()->setInterval(60'000); // running, but no tick inside the test
        mainWindow().liveTimer()->start();
        device().setFault({sim::Fault::Kind::Silent});
        windows->connectTo(windows->port());
        expectButtons(false, false, false);
        QVERIFY(!mainWindow().liveTimer()->isActive());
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
        QVERIFY(mainWindow().liveTimer()->isActive());

        BoxDriver boxes;
        windows->connectTo(samePort ? windows->port() : QString::fromStdString(other.portName()));
        expectButtons(true, true, false);
        QVERIFY(!mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);

        main().ler->click();
        expectButtons(true, true, true);
        QVERIFY(mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QCOMPARE(mainWindow().settingsBlock()[12], samePort ? 0xC4 : 0x10);
        mainWindow().liveTimer()->stop();
    }

    void sairEndsTheProgramAndReleasesThePort()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const std::size_t bytesBefore = device().bytesReceived();
        QTimer::singleShot(0, main().sair, &QToolButton::click);
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!mainWindow().isVisible());
        QCOMPARE(boxes.seen.size(), 1); // no question on the way out
        windows->closeWindows();
        QCOMPARE(device().bytesReceived(), bytesBefore);
        FrameLink again{makeSystemSerialPort()};
        QVERIFY(again.openPort(device().portName())); // the exclusive hold is gone
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ConnectTest>(argc, argv);
}

#include "tst_connect.moc"
