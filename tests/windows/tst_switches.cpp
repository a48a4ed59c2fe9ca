// The feature switches with their bits and enabled states, and the idle speed buttons.

#include "WindowsTest.h"

#include <QCheckBox>
#include <QPushButton>

// Works the switch boxes and the idle speed buttons of the main window and compares the document's
// feature byte, the enabled controls, the texts and the messages with what they should be. Qt Test
// runs init and cleanup around each test and each data row, so every case sets its own boxes and
// texts first. Boxes are changed by hand in some tests and by a read from the simulated device in
// others, and both ways must leave byte and controls in step.
class SwitchesTest : public WindowsTest {
    Q_OBJECT

    void expectEnabled(std::initializer_list<QWidget*> controls, bool enabled)
    {
        // A failing check returns from this helper only: the failure is recorded with the
        // control's object name, but the calling test goes on.
        for (QWidget* control : controls)
            QVERIFY2(control->isEnabled() == enabled, qPrintable(control->objectName()));
    }

private Q_SLOTS:
    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    void eachSwitchOwnsItsBitAndItsGroup()
    {
        // Inside the class main() is the fixture's accessor to the main window's controls, not the
        // program's entry point below.
        MainWindowWidgets& u = main();
        u.heat_en->setChecked(true);
        QCOMPARE(document().featureFlags(), 0x80);
        expectEnabled(
            {u.injecao_extra, u.temp_max_extra, u.Label11, u.Label12, u.Label13, u.Label14}, true);
        u.acel_rapida_en->setChecked(true);
        // 0x80 from the first switch and 0x40 from this one; clearing the first below must leave
        // exactly 0x40.
        QCOMPARE(document().featureFlags(), 0xC0);
        expectEnabled({u.var_inicial, u.tempo_extra, u.Label1, u.Label2, u.Label3, u.Label4}, true);
        u.heat_en->setChecked(false);
        QCOMPARE(document().featureFlags(), 0x40);
        expectEnabled({u.injecao_extra, u.temp_max_extra, u.Label11, u.Label14}, false);
        // Toggling a box changes the document alone; nothing goes to the device.
        QCOMPARE(windows->framesSent(), 0u);
    }

    void wideBandOutlivesTheSlowLambdaSwitch()
    {
        MainWindowWidgets& u = main();
        u.sonda_en->setChecked(true);
        expectEnabled({u.tempo_ajuste, u.valor_lambda, u.banda_larga, u.Label17, u.Label18,
                       u.Label19, u.Label20},
                      true);
        u.banda_larga->setChecked(true);
        QCOMPARE(u.Label20->text(), QStringLiteral("V "));
        u.sonda_en->setChecked(false);
        // Only the wide band bit is left: switching its group off greys the box but neither
        // unchecks it nor clears its bit.
        QCOMPARE(document().featureFlags(), 0x20);
        QVERIFY(u.banda_larga->isChecked());
        expectEnabled({u.banda_larga, u.Label20, u.tempo_ajuste, u.valor_lambda}, false);
        QCOMPARE(u.Label20->text(), QStringLiteral("V "));
    }

    void lerSetsTheBoxesAndKeepsTheStatusBits()
    {
        sim::SettingsBlock block = device().settings();
        block[0] = 0x2F; // wide band without slow lambda; status and undefined bits set
        device().setSettings(block);
        main().heat_en->setChecked(true); // replaced by the device's byte
        windows->connectAndRead();
        // The whole byte is kept, including the low four bits, which no box changed here stands
        // for.
        QCOMPARE(document().featureFlags(), 0x2F);
        QVERIFY(main().banda_larga->isChecked());
        QVERIFY(!main().banda_larga->isEnabled());
        QCOMPARE(main().Label20->text(), QStringLiteral("V "));
        QVERIFY(!main().heat_en->isChecked());
        QVERIFY(!main().injecao_extra->isEnabled());
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Lime);
        QCOMPARE(main().rpm_prg->color(), StatusLight::Color::Lime);
        main().acel_rapida_en->setChecked(true);
        // 0x2F with 0x40 added. A byte rebuilt from the boxes alone would lose the low 0x0F.
        QCOMPARE(document().featureFlags(), 0x6F);
    }

    void lerRefreshesEnabledStatesEvenWithoutAChange()
    {
        windows->connectAndRead(); // every switch off, as the boxes already are
        // Puts the control out of step with its box. The box does not change in the next read, so
        // it emits no toggled signal, and the refresh has to come from the read itself.
        main().injecao_extra->setEnabled(true);
        main().ler->click();
        QVERIFY(!main().injecao_extra->isEnabled());
    }

    void idleSpeedSteps_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // empty: none
        const QString minimum = "O valor mínimo é 600RPM!";
        const QString maximum = "O valor máximo é 1500RPM!";
        // A step is 25 RPM, and landing exactly on a limit gives no message.
        QTest::newRow("625 down") << "625" << false << "600"
                                  << "";
        QTest::newRow("600 down") << "600" << false << "600" << minimum;
        // 610 - 25 = 585 is below 600, so the limit is shown, with the message.
        QTest::newRow("610 down") << "610" << false << "600" << minimum;
        QTest::newRow("0 down") << "0" << false << "600" << minimum;
        // Down checks the minimum only: a value that is still above 1500 after the step is
        // accepted.
        QTest::newRow("1600 down") << "1600" << false << "1575"
                                   << "";
        QTest::newRow("1475 up") << "1475" << true << "1500"
                                 << "";
        QTest::newRow("1500 up") << "1500" << true << "1500" << maximum;
        QTest::newRow("1490 up") << "1490" << true << "1500" << maximum;
        // The step is added as it is, with no rounding to a multiple of 25.
        QTest::newRow("613 up") << "613" << true << "638"
                                << "";
        // Up checks the maximum only, so a result under 600 passes without a message.
        QTest::newRow("300 up") << "300" << true << "325"
                                << "";
        QTest::newRow("0 up") << "0" << true << "25"
                              << "";
    }

    void idleSpeedSteps()
    {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        main().rpm_adj->setText(start);
        // Must exist before the click, because the message opens and is answered while the click
        // is being handled.
        BoxDriver boxes;
        (up ? main().rpmup : main().rpmdown)->click();
        QCOMPARE(main().rpm_adj->text(), shown);
        QCOMPARE(boxes.seen.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(boxes.seen[0].text, message);
            QCOMPARE(boxes.seen[0].caption, QStringLiteral("Aviso!"));
        }
    }

    void calibrationFactorCycles()
    {
        main().rpm_adj->setText("625");
        // Each idle value comes from the one shown before it, in whole numbers: 625 / 2 = 312, 312
        // / 2 = 156, 156 / 2 = 78. Going back to factor 1 gives 78 * 8 = 624, not 625, since the
        // dropped fractions are gone.
        const std::pair<const char*, const char*> steps[] = {
            {"2", "312"}, {"4", "156"}, {"8", "78"}, {"1", "624"}};
        for (const auto& [factor, idle] : steps) {
            main().rpm_cal_button->click();
            QCOMPARE(main().rpm_cal->text(), QString::fromLatin1(factor));
            QCOMPARE(main().rpm_adj->text(), QString::fromLatin1(idle));
        }
        // A factor outside the cycle 1, 2, 4, 8: the click leaves both it and the idle speed as
        // they are.
        document().setEngineSpeedFactor("3");
        main().rpm_cal_button->click();
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("3"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("624"));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<SwitchesTest>(argc, argv);
}

#include "tst_switches.moc"
