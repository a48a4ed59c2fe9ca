// Ler and Gravar through the main window against the simulator.

#include "DeviceFrames.h"
#include "StatusLine.h"
#include "WindowsTest.h"

#include "NumberText.h"
#include "SettingsBlock.h"

#include <QCheckBox>

namespace {

// A point or the user's decimal separator, as the window writes general-format numbers.
QString decimal(const char* text)
{
    // "37.5" becomes "37,5" where the user's separator is a comma; a text without a point comes
    // back as it is.
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

// The texts of the window as first shown.
void typeInitialTexts(MainWindowWidgets& ui)
{
    // Some of these do not survive a write: 37 comes back as 37.5, 10 as 9.375 and the 50 of
    // tempo_ajuste as 49, because the block holds coarser steps than the texts.
    const std::pair<QLineEdit*, const char*> texts[] = {
        {ui.tempo_partida, "1000"}, {ui.temp_max_cold, "20"},  {ui.porc_mistura, "37"},
        {ui.injecao_extra, "10"},   {ui.temp_max_extra, "35"}, {ui.limite_corr, "50"},
        {ui.temp_corr, "35"},       {ui.tempo_ajuste, "50"},   {ui.valor_lambda, "0"},
        {ui.var_inicial, "200"},    {ui.tempo_extra, "0"},     {ui.rpm_adj, "600"},
    };
    for (const auto& [edit, text] : texts)
        edit->setText(QString::fromLatin1(text));
}

} // namespace

// A test typically sets the simulator's block, reads it with Ler, edits the window and compares
// the block after Gravar, or the frames sent, with what is expected. A BoxDriver must exist before
// the click that opens a message box; it records the boxes in order and presses the button it was
// given.
class SettingsTest : public WindowsTest {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    void lerFillsEveryFieldSwitchAndLight()
    {
        sim::SettingsBlock block = device().settings();
        block[0] = 0x5A; // lambda/idle learnt, slow lambda, fast acceleration; bits 3 and 6 too
        block[15] = 200; // -4 degC
        block[18] = 252; // 201.6 us
        block[19] = 0;
        device().setSettings(block);
        windows->connectAndRead();

        const std::pair<QLineEdit*, QString> expected[] = {
            {main().tempo_partida, "1000"}, {main().porc_mistura, decimal("37.5")},
            {main().temp_max_cold, "20"},   {main().injecao_extra, decimal("9.375")},
            {main().temp_max_extra, "35"},  {main().limite_corr, "50"},
            {main().temp_corr, "-4"},       {main().tempo_ajuste, "49"},
            {main().valor_lambda, "450"},   {main().var_inicial, decimal("201.6")},
            {main().tempo_extra, "0"},      {main().rpm_adj, "850"},
        };
        for (const auto& [edit, text] : expected)
            QCOMPARE(edit->text(), text);
        QCOMPARE(document().featureFlags(), 0x5A);
        QVERIFY(main().sonda_en->isChecked());
        QVERIFY(!main().banda_larga->isChecked());
        QVERIFY(main().acel_rapida_en->isChecked());
        QVERIFY(!main().heat_en->isChecked());
        QVERIFY(main().tempo_ajuste->isEnabled() && main().banda_larga->isEnabled());
        QVERIFY(main().var_inicial->isEnabled());
        QVERIFY(!main().injecao_extra->isEnabled());
        QCOMPARE(main().rpm_prg->color(), StatusLight::Color::Lime);
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Red);
        QVERIFY(main().gravar->isEnabled() && main().prog->isEnabled());

        // The live window at 72 is shown once and the readout starts.
        const sim::Ram ram = device().ram();
        QVERIFY(!main().atual_temp->text().isEmpty());
        // A byte of 0 to 255 stands for 0 to 5000, cut to a whole number: 23 would give 115000 /
        // 255, shown as 450.
        QCOMPARE(main().atual_lambda->text(), QString::number(ram[76] * 5000 / 255));
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
    }

    void lerResetsTheFactorAndShowsZeroForAZeroPeriod()
    {
        sim::SettingsBlock block = device().settings();
        // The speed is a constant divided by the period, so a zero period has no speed. "0" is
        // shown in its place, and Gravar is still allowed.
        block[4] = block[5] = 0;
        device().setSettings(block);
        // Set before the read, so the "1" below can come only from connecting and reading.
        document().setEngineSpeedFactor("4");
        windows->connectAndRead();
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("1"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("0"));
        QVERIFY(main().gravar->isEnabled());
    }

    void lerWithASilentDeviceChangesNothing()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        // Set after connecting, so that the connection succeeds and Ler fails. Connecting has
        // already shown a box of its own, the version, which is why the failure is the second one.
        // The texts below are still the first ones: a read would have turned 37 into 37.5.
        device().setFault({sim::Fault::Kind::Silent});
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        QCOMPARE(
            boxes.seen[1].detail,
            QStringLiteral(
                "Esta operação não gravou nada no módulo.\nO módulo não respondeu: confira se ele "
                "está ligado e se o cabo está bem conectado."));
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1000"));
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("37"));
        QVERIFY(!main().gravar->isEnabled());
        QVERIFY(main().prog->isEnabled());
        QVERIFY(!readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }

    void lerWithAFailedSettingsReadStillShowsLiveValues()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        // Ler tries a read three times. The three bad answers use up the settings read, and the
        // live read after it gets a good one, so the readout starts although there is no block for
        // Gravar.
        device().setFaultsInTurn({badCrc, badCrc, badCrc}); // every attempt of the settings read
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(
            boxes.seen[1].detail,
            QStringLiteral(
                "Esta operação não gravou nada no módulo.\nAs respostas do módulo chegaram com "
                "erro: confira o cabo e as conexões."));
        QVERIFY(!main().gravar->isEnabled());
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("37"));
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        // The module answered the live read: the status line does not say the link is lost.
        QCOMPARE(mainWindow().statusLine().state(), QStringLiteral("Conectado"));
    }

    void lerWithAFailedLiveReadLeavesTheReadoutAlone()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        // The empty fault lets the settings read through, and the three bad answers then fall on
        // the live read. The fields are filled and Gravar is allowed, with no box about the
        // failure.
        device().setFaultsInTurn({{}, badCrc, badCrc, badCrc});
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 1); // the version only
        QCOMPARE(main().porc_mistura->text(), decimal("37.5"));
        QVERIFY(main().gravar->isEnabled());
        QCOMPARE(main().atual_temp->text(), QStringLiteral("0"));
        QVERIFY(!readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }

    // Ler's reads go into the window's buffers, whose content their requests carry: the block
    // as the last Ler left it, and the live window the readout read last.
    void lerSendsWhatTheWindowHolds()
    {
        windows->connectAndRead();
        // One more live read, so that the live buffer holds what the readout read and no longer
        // what Ler did. The copies below must be taken after it.
        QVERIFY(windows->tickReadout());
        const sim::SettingsBlock held = device().settings();
        const sim::Ram ram = device().ram();
        const std::size_t before = windows->framesSent();
        main().ler->click();
        // Two frames are expected, the settings first. The live one carries the ten bytes 67 to
        // 76, as the end of the range is not included.
        QCOMPARE(framesReceived(device(), before),
                 (QStringList{requestHex(ReadSettings, exchange::SettingsAddress,
                                         Bytes(held.begin(), held.end())),
                              requestHex(ReadRam, exchange::LiveWindowSensors,
                                         Bytes(ram.begin() + 67, ram.begin() + 77))}));
    }

    void gravarWritesTheInitialTextsExactly()
    {
        sim::SettingsBlock block = device().settings();
        // None of the twelve fields is kept in byte 23, so it has to come back as the device had
        // it.
        block[23] = 0x77;
        device().setSettings(block);
        windows->connectAndRead();
        typeInitialTexts(main());

        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        // The question lists changes of the encoded bytes, not of the texts: 37 typed over 37.5 is
        // not named, since both are stored as 24.
        main().gravar->click();
        // The question as specified, then what the write changes from the device's last Ler.
        QCOMPARE(boxes.seen.value(0).text,
                 QStringLiteral("Confirme Gravação dos Dados!!!!\n\nRPM Lenta: 850 → 600 RPM\n"
                                "Valor Lambda: 450 → 0 mV"));
        QCOMPARE(boxes.seen.value(0).caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes.seen.value(1).text, QStringLiteral("Programação OK"));
        QCOMPARE(boxes.seen.value(1).caption, QStringLiteral("Gravação"));

        const sim::SettingsBlock written = device().settings();
        // Two-byte values have the low byte first: 1000 ms is 196 + 4 * 256 = 1220. The 24 for the
        // typed 37 and the 6 for the typed 10 count steps of 1.5625, which read back as 37.5 and
        // 9.375. The 250 is 200 us in steps of 0.8.
        const std::vector<std::uint8_t> bytes12to22(written.begin() + 12, written.begin() + 23);
        QCOMPARE(bytes12to22,
                 (std::vector<std::uint8_t>{196, 4, 24, 91, 91, 131, 250, 0, 0, 6, 0}));
        // The typed 50 is stored as 238, which reads back as 49.
        QCOMPARE(written[24], 238);
        QCOMPARE(written[3], 32);
        // 600 RPM is 0xF424 = 62500, low byte first; speed times period makes 37,500,000.
        QCOMPARE(written[4], 0x24);
        QCOMPARE(written[5], 0xF4);
        QCOMPARE(written[23], 0x77);
        QCOMPARE(written[0], block[0]);
        // Read back: the rounding shows.
        QCOMPARE(main().porc_mistura->text(), decimal("37.5"));
        QCOMPARE(main().injecao_extra->text(), decimal("9.375"));
        QCOMPARE(main().tempo_ajuste->text(), QStringLiteral("49"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("600"));
        QVERIFY(readoutRunning());
    }

    void gravarAtFactorTwoWritesTheSamePeriod()
    {
        windows->connectAndRead();
        document().setEngineSpeedFactor("2");
        // 300 shown at factor 2 is 600 RPM, so the period is again 62500. The read back after the
        // write resets the factor to 1, and the same speed is then shown as 600.
        main().rpm_adj->setText("300");
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().settings()[4], 0x24);
        QCOMPARE(device().settings()[5], 0xF4);
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("1"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("600"));
    }

    void gravarNoSendsNothingAndRestartsTheReadout()
    {
        windows->connectAndRead();
        // Stopped so that the readout's own frames cannot change the count, and so that its
        // running at the end shows that Gravar started it again.
        session().stopLiveReadout();
        main().tempo_partida->setText("2000");
        const std::size_t before = windows->framesSent();
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(windows->framesSent(), before);
        QCOMPARE(device().writesAccepted(), 0u);
        QVERIFY(readoutRunning());
    }

    void gravarFailureKeepsTheTextsAndGravarEnabled_data()
    {
        QTest::addColumn<bool>("readFails"); // else the write fails
        QTest::newRow("the device's block read first") << true;
        QTest::newRow("the write") << false;
    }

    void gravarFailureKeepsTheTextsAndGravarEnabled()
    {
        QFETCH(bool, readFails);
        windows->connectAndRead();
        session().stopLiveReadout();
        main().tempo_partida->setText("2000");
        // After Yes, Gravar reads the device's block and then writes. A silent device fails the
        // read, and no write follows. In the other row the empty fault lets the read through, and
        // the three bad answers use up the attempts at the write.
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        if (readFails)
            device().setFault({sim::Fault::Kind::Silent});
        else // every attempt at the write
            device().setFaultsInTurn({{}, badCrc, badCrc, badCrc});
        const std::size_t before = windows->framesSent();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        const QStringList frames = framesReceived(device(), before);
        QCOMPARE(frames.first(), separateSettingsReadHex());
        // The last frame is therefore a write in the second row and still a read in the first.
        QCOMPARE(frames.last().startsWith(QStringLiteral("f304000119")), !readFails);
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("2000"));
        QVERIFY(main().gravar->isEnabled());
        QVERIFY(readoutRunning());
        session().stopLiveReadout();
    }

    // Bits 0 to 3 of the feature byte are the device's: a learning or a reset since Ler has
    // changed them in the device, not in the window.
    void gravarKeepsTheBitsTheDeviceHasNow_data()
    {
        QTest::addColumn<int>("atLer");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("written");
        // The upper four bits are equal within a row, so the difference comes from the device
        // alone. Writing what Ler saw would put 0x90 over 0x93 and lose what was learnt.
        QTest::newRow("learnt since Ler") << 0x90 << 0x93 << 0x93;
        QTest::newRow("reset since Ler") << 0x93 << 0x90 << 0x90;
        QTest::newRow("bits 2 and 3") << 0x4C << 0x44 << 0x44;
    }

    void gravarKeepsTheBitsTheDeviceHasNow()
    {
        QFETCH(int, atLer);
        QFETCH(int, now);
        QFETCH(int, written);
        sim::SettingsBlock block = device().settings();
        block[0] = std::uint8_t(atLer);
        device().setSettings(block);
        windows->connectAndRead();
        // The window still holds the byte from Ler after this, so Gravar has to read the device
        // again to get the low bits right.
        block[0] = std::uint8_t(now);
        device().setSettings(block);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().writesAccepted(), 1u);
        QCOMPARE(device().settings()[0], written);
        session().stopLiveReadout();
    }

    // The encodings round: a value shown and encoded again can drift. What the user left alone
    // goes back as it came.
    void untouchedFieldsKeepTheirBytes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("typed"); // in turn
        QTest::addColumn<QList<int>>("changed");
        QTest::newRow("nothing typed") << "tempo_ajuste" << QStringList{} << QList<int>{};
        // 2000 ms is 2439, bytes 135 and 9, against 196 and 4 for the 1000 ms read, so both bytes
        // change.
        QTest::newRow("another field typed")
            << "tempo_partida" << QStringList{"2000"} << QList<int>{12, 13};
        // 49 is the text Ler showed, so the device's 238 goes back; encoding 49 anew would give
        // 233.
        QTest::newRow("typed over and back")
            << "tempo_ajuste" << QStringList{"48", "49"} << QList<int>{};
        QTest::newRow("typed over") << "tempo_ajuste" << QStringList{"48"} << QList<int>{24};
    }

    void untouchedFieldsKeepTheirBytes()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, changed);
        sim::SettingsBlock block = device().settings();
        block[15] = 14;  // 102 degC, encoded anew 13
        block[16] = 200; // -4 degC, encoded anew 198
        block[24] = 238; // 49 s, encoded anew 233
        device().setSettings(block);
        windows->connectAndRead();
        QCOMPARE(main().tempo_ajuste->text(), QStringLiteral("49"));
        for (const QString& text : typed)
            mainWindow().findChild<QLineEdit*>(field)->setText(text);

        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();

        QCOMPARE(device().writesAccepted(), 1u);
        const sim::SettingsBlock written = device().settings();
        // Checks both ways: a byte expected to change must change, and the rest must stay the
        // same.
        for (int i = 0; i < int(written.size()); ++i)
            QVERIFY2((written[i] != block[i]) == changed.contains(i),
                     qPrintable(QString::number(i)));
        if (!changed.contains(24)) // read back as before, not "48"
            QCOMPARE(main().tempo_ajuste->text(), QStringLiteral("49"));
        session().stopLiveReadout();
    }

    // RPM Cal. rescales the device's period; RPM + and - make the idle speed the user's.
    void idleSpeedKeepsTheDevicesPeriod_data()
    {
        QTest::addColumn<QString>("presses"); // C: RPM Cal., +: RPM +, -: RPM -
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("period");
        const int device = 41667; // 900 RPM
        // Each press of RPM Cal. doubles the factor, 1, 2, 4, 8 and back to 1, and the speed shown
        // is divided by it. Multiplying the shown 112 by 8 would give 896; the 900 shows that the
        // speed comes from the device's period instead.
        QTest::newRow("a full cycle")
            << "CCCC" << QStringList{"450", "225", "112", "900"} << device;
        QTest::newRow("half a cycle") << "CC" << QStringList{"450", "225"} << device;
        // RPM + adds 25, and from then on the shown text counts. Its halves are cut to whole
        // numbers, 925, 462, 231, 115, and 115 * 8 is 920. 37,500,000 / 920 rounds to 40761.
        QTest::newRow("RPM +, then a full cycle")
            << "+CCCC" << QStringList{"925", "462", "231", "115", "920"} << 40761;
        // The cycle alone keeps the period. RPM - then takes 25 off 900, and 37,500,000 / 875
        // rounds to 42857.
        QTest::newRow("a full cycle, then RPM -")
            << "CCCC-" << QStringList{"450", "225", "112", "900", "875"} << 42857;
    }

    void idleSpeedKeepsTheDevicesPeriod()
    {
        QFETCH(QString, presses);
        QFETCH(QStringList, shown);
        QFETCH(int, period);
        sim::SettingsBlock block = device().settings();
        // Low byte first: 0xC3 + 256 * 0xA2 = 195 + 41472 = 41667.
        block[4] = 0xC3; // 41667
        block[5] = 0xA2;
        device().setSettings(block);
        windows->connectAndRead();
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("900"));

        QStringList seen;
        for (const QChar press : presses) {
            (press == u'C'   ? main().rpm_cal_button
             : press == u'+' ? main().rpmup
                             : main().rpmdown)
                ->click();
            seen << main().rpm_adj->text();
        }
        QCOMPARE(seen, shown);

        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().settings()[4] + 256 * device().settings()[5], period);
        session().stopLiveReadout();
    }

    void gravarSendsTheSwitchBitsAndTheDevicesStatusBits()
    {
        sim::SettingsBlock block = device().settings();
        block[0] = 0x0F;
        device().setSettings(block);
        windows->connectAndRead();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        // The upper four bits go back as 0, as they were read, and the lower four come from the
        // device. Turning heat_en on adds bit 7: 0x0F + 0x80 = 0x8F.
        QCOMPARE(device().settings()[0], 0x0F);
        main().heat_en->setChecked(true);
        main().gravar->click();
        QCOMPARE(device().settings()[0], 0x8F);
    }

    // A zero period that Ler showed as "0" goes back as it came; a "0" of the user's has no
    // period.
    void gravarWithAZeroPeriodOfTheDevicesKeepsIt()
    {
        sim::SettingsBlock block = device().settings();
        block[4] = block[5] = 0;
        device().setSettings(block);
        windows->connectAndRead();
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("0"));
        main().tempo_partida->setText("2000");
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().writesAccepted(), 1u);
        QCOMPARE(device().settings()[4], 0);
        QCOMPARE(device().settings()[5], 0);
        QCOMPARE(device().settings()[13], 9); // 2000 ms: 2439
        session().stopLiveReadout();
    }

    void gravarWithIdleSpeedZeroSendsNothing()
    {
        windows->connectAndRead();
        const sim::SettingsBlock before = device().settings();
        // The document's own copy has to survive the refusal as well: none of the texts may be
        // left in it when the speed has no period.
        const std::array<std::uint8_t, 25> copyBefore = document().block();
        // A 0 typed over a real speed would need a division by zero to get a period, so Gravar
        // refuses it, unlike the device's own zero in the test above. The valid 2000 beside it is
        // not sent either.
        main().rpm_adj->setText("0");
        main().tempo_partida->setText("2000");
        // This driver would answer Yes if the question came, so the untouched block shows that
        // Gravar stopped before asking.
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        // Told before the question, which could not list what the write changes.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Aviso!"));
        QCOMPARE(device().writesAccepted(), 0u);
        QCOMPARE(device().settings(), before);
        QVERIFY(document().block() == copyBefore);
        QVERIFY(readoutRunning());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<SettingsTest>(argc, argv);
}

#include "tst_settings.moc"
