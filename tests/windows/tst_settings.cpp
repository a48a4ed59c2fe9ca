// Ler and Gravar through the main window against the simulator.

#include "WindowsTest.h"

#include "NumberText.h"
#include "SettingsBlock.h"

#include <QCheckBox>

namespace {

// A point or the user's decimal separator, as the window writes general-format numbers.
QString decimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

// The texts of the window as first shown.
void typeInitialTexts(Ui::MainWindow& ui)
{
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
        QCOMPARE(mainWindow().featureFlags(), 0x5A);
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
        QCOMPARE(main().atual_lambda->text(), QString::number(ram[76] * 5000 / 255));
        QVERIFY(mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
    }

    void lerResetsTheFactorAndShowsZeroForAZeroPeriod()
    {
        sim::SettingsBlock block = device().settings();
        block[4] = block[5] = 0;
        device().setSettings(block);
        main().rpm_cal->setText("4");
        windows->connectAndRead();
        QCOMPARE(main().rpm_cal->text(), QStringLiteral("1"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("0"));
        QVERIFY(main().gravar->isEnabled());
    }

    void lerWithASilentDeviceChangesNothing()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        device().setFault({sim::Fault::Kind::Silent});
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1000"));
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("37"));
        QVERIFY(!main().gravar->isEnabled());
        QVERIFY(main().prog->isEnabled());
        QVERIFY(!mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }

    void lerWithAFailedSettingsReadStillShowsLiveValues()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        device().setFaultsInTurn({badCrc, badCrc, badCrc}); // every attempt of the settings read
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QVERIFY(!main().gravar->isEnabled());
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("37"));
        QVERIFY(mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
    }

    void lerWithAFailedLiveReadLeavesTheReadoutAlone()
    {
        BoxDriver boxes;
        windows->connectTo(windows->port());
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        device().setFaultsInTurn({{}, badCrc, badCrc, badCrc});
        main().ler->click();
        QCOMPARE(boxes.seen.size(), 1); // the version only
        QCOMPARE(main().porc_mistura->text(), decimal("37.5"));
        QVERIFY(main().gravar->isEnabled());
        QCOMPARE(main().atual_temp->text(), QStringLiteral("0"));
        QVERIFY(!mainWindow().liveTimer()->isActive());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }

    void gravarWhoseReadBackFailsDisablesGravar()
    {
        windows->connectAndRead();
        const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
        device().setFaultsInTurn({{}, badCrc, badCrc, badCrc});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 3);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Programação OK"));
        QCOMPARE(boxes.seen[2].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(device().writesAccepted(), 1u);
        QVERIFY(!main().gravar->isEnabled());
        QVERIFY(mainWindow().liveTimer()->isActive());
        mainWindow().liveTimer()->stop();
    }

    void gravarWritesTheInitialTextsExactly()
    {
        sim::SettingsBlock block = device().settings();
        block[23] = 0x77;
        device().setSettings(block);
        windows->connectAndRead();
        typeInitialTexts(main());

        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(boxes.seen.value(0).text, QStringLiteral("Confirme Gravação dos Dados!!!!"));
        QCOMPARE(boxes.seen.value(0).caption, QStringLiteral("Aviso"));
        QCOMPARE(boxes.seen.value(1).text, QStringLiteral("Programação OK"));
        QCOMPARE(boxes.seen.value(1).caption, QStringLiteral("Gravação"));

        const sim::SettingsBlock written = device().settings();
        const std::vector<std::uint8_t> bytes12to22(written.begin() + 12, written.begin() + 23);
        QCOMPARE(bytes12to22,
                 (std::vector<std::uint8_t>{196, 4, 24, 91, 91, 131, 250, 0, 0, 6, 0}));
        QCOMPARE(written[24], 238);
        QCOMPARE(written[3], 32);
        QCOMPARE(written[4], 0x24);
        QCOMPARE(written[5], 0xF4);
        QCOMPARE(written[23], 0x77);
        QCOMPARE(written[0], block[0]);
        // Read back: the rounding shows.
        QCOMPARE(main().porc_mistura->text(), decimal("37.5"));
        QCOMPARE(main().injecao_extra->text(), decimal("9.375"));
        QCOMPARE(main().tempo_ajuste->text(), QStringLiteral("49"));
        QCOMPARE(main().rpm_adj->text(), QStringLiteral("600"));
        QVERIFY(mainWindow().liveTimer()->isActive());
    }

    void gravarAtFactorTwoWritesTheSamePeriod()
    {
        windows->connectAndRead();
        main().rpm_cal->setText("2");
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
        mainWindow().liveTimer()->stop();
        main().tempo_partida->setText("2000");
        const std::size_t before = windows->framesSent();
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(windows->framesSent(), before);
        QCOMPARE(device().writesAccepted(), 0u);
        QVERIFY(mainWindow().liveTimer()->isActive());
    }

    void gravarFailureKeepsTheTextsAndGravarEnabled()
    {
        windows->connectAndRead();
        main().tempo_partida->setText("2000");
        device().setFault({sim::Fault::Kind::Silent});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("2000"));
        QVERIFY(main().gravar->isEnabled());
        QVERIFY(mainWindow().liveTimer()->isActive());
        mainWindow().liveTimer()->stop();
    }

    void gravarSendsTheSwitchBitsAndTheDevicesStatusBits()
    {
        sim::SettingsBlock block = device().settings();
        block[0] = 0x0F;
        device().setSettings(block);
        windows->connectAndRead();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().settings()[0], 0x0F);
        main().heat_en->setChecked(true);
        main().gravar->click();
        QCOMPARE(device().settings()[0], 0x8F);
    }

    void gravarWithIdleSpeedZeroSendsNothing()
    {
        sim::SettingsBlock block = device().settings();
        block[4] = block[5] = 0;
        device().setSettings(block);
        windows->connectAndRead();
        const sim::SettingsBlock before = device().settings();
        const std::array<std::uint8_t, 25> copyBefore = mainWindow().settingsBlock();
        main().tempo_partida->setText("2000");
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Aviso!"));
        QCOMPARE(device().writesAccepted(), 0u);
        QCOMPARE(device().settings(), before);
        QVERIFY(mainWindow().settingsBlock() == copyBefore);
        QVERIFY(mainWindow().liveTimer()->isActive());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<SettingsTest>(argc, argv);
}

#include "tst_settings.moc"
