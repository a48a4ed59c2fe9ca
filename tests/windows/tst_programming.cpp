// The programming dialog against the simulator: the mixture bytes, the reset, the answers and
// failures, the selections it keeps, and the main window's copy of the mixture byte.

#include "ProgrammingDriver.h"
#include "ProgressWindow.h"
#include "WindowsTest.h"

#include "NumberText.h"
#include "SettingsBlock.h"

#include <QGroupBox>

namespace {

const QString Confirmation =
    QStringLiteral("Aviso: Confirma Programação do Zelvo !!!! [&Sim &Não]");
const QString ResetConfirmation =
    QStringLiteral("Aviso: Resetar Programação: apaga a programação aprendida do módulo (MAP e "
                   "Sonda/RPM).\nConfirma Programação do Zelvo !!!! [&Sim &Não]");
const QString ProgrammingOk = QStringLiteral("Programação: Programação OK [OK]");
const QString CommunicationFailure = QStringLiteral("Falha: Falha na Comunicação [OK]");

// A decimal text with the user's separator, as the window's fields hold it.
QString decimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

QString confirmationOf(int operation)
{
    return operation == Reset ? ResetConfirmation : Confirmation;
}

QString mixtureWrite(std::uint8_t byte)
{
    return requestHex(WriteSettings, exchange::MixtureAddress, {byte});
}

// The module's block read first, to check it is the one the window was read from, then the
// mixture written and read back.
QStringList mixtureExchanges(std::uint8_t byte)
{
    return {separateSettingsReadHex(), mixtureWrite(byte),
            requestHex(ReadSettings, exchange::MixtureAddress, {byte})};
}

// One row for each of the dialog's four operations.
void addOperationRows()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("mixture") << int(Mixture);
    QTest::newRow("reset") << int(Reset);
    QTest::newRow("lambda/RPM learning") << int(LearnLambdaRpm);
    QTest::newRow("MAP learning") << int(LearnMap);
}

} // namespace

class ProgrammingTest : public ProgrammingDriver {
    Q_OBJECT

    // Presses Programar, confirms operation at share and, once boxes has answered count boxes
    // with the dialog modal again, presses its Cancel. True when the script ran through and the
    // dialog was still open at that point.
    bool dialogStaysOpenAfterBoxes(int operation, int share, const BoxDriver& boxes,
                                   qsizetype count)
    {
        bool openAfterTheError = false;
        const ModalScript script({
            {[this] { return dialogOpen(); },
             [operation, share, this] { pickAndConfirm(operation, share); }},
            {[&] {
                 return boxes.seen.size() == count &&
                        QApplication::activeModalWidget() == &programmingDialog();
             },
             [&] {
                 openAfterTheError = programmingDialog().isVisible();
                 programmingForm().button_Cancel->click();
             }},
        });
        main().prog->click();
        return script.finished() && openAfterTheError;
    }

    // Closed, nothing polling behind it, and the live readout running again.
    void expectDialogClosed()
    {
        QVERIFY(!programmingDialog().isVisible());
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(!pollTicks().active());
        QVERIFY(readoutRunning());
    }

private Q_SLOTS:
    void init()
    {
        setUpWindows();
        BoxDriver boxes;
        windows->connectTo(windows->port());
        framesBefore = windows->framesSent();
    }

    void cleanup() { tearDownWindows(); }

    // The mixture is a share of the maximum correction the module holds.
    void mixtureBytes_data()
    {
        QTest::addColumn<int>("limit"); // the module's byte: 64 counts are 100 %
        QTest::addColumn<int>("share");
        QTest::addColumn<int>("byte");
        const std::pair<int, std::array<int, 5>> table[] = {
            {32, {1, 8, 16, 24, 31}}, // 50 %
            {6, {1, 2, 3, 4, 5}},     // 9.375 %
            {24, {1, 6, 12, 18, 23}}, // 37.5 %
        };
        for (const auto& [limit, bytes] : table)
            for (int share = 0; share < 5; ++share)
                QTest::addRow("limit byte %d, share item %d", limit, share)
                    << limit << share << bytes[share];
        // 48.4375 * 0.5 * 64 * 0.01 is exactly 15.5, a half rounded to the even neighbour.
        QTest::newRow("48.4375%, 50 %") << 31 << 2 << 16;
    }

    void mixtureBytes()
    {
        QFETCH(int, limit);
        QFETCH(int, share);
        QFETCH(int, byte);
        sim::SettingsBlock block = device().settings();
        block[settings::CorrectionLimit] = std::uint8_t(limit);
        device().setSettings(block);
        readSettings();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Mixture, share);

        QCOMPARE(framesSinceReady(), mixtureExchanges(std::uint8_t(byte)));
        QCOMPARE(device().settings()[settings::MixtureCorrection], byte);
        QCOMPARE(document().block()[settings::MixtureCorrection], byte);
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{Confirmation, ProgrammingOk}));
        expectDialogClosed();
    }

    void resetClearsWhatTheDeviceLearnt()
    {
        constexpr int Learnt = feature::MapProgrammed | feature::LambdaIdleProgrammed;
        sim::SettingsBlock block = device().settings();
        block[0] |= Learnt;
        device().setSettings(block);
        readSettings();
        main().tempo_partida->setText("2000");
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Reset, 3);

        QCOMPARE(framesSinceReady(), (QStringList{"f30d00010100ce", separateSettingsReadHex()}));
        QCOMPARE(device().settings()[0] & Learnt, 0);
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{ResetConfirmation, ProgrammingOk}));
        expectDialogClosed();
        // The lights follow the device without a Ler, the fields keep what was typed, and
        // Gravar puts back none of the cleared bits.
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Red);
        QCOMPARE(main().rpm_prg->color(), StatusLight::Color::Red);
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("2000"));
        main().gravar->click();
        QCOMPARE(device().writesAccepted(), 1u);
        QCOMPARE(device().settings()[0] & Learnt, 0);
        session().stopLiveReadout();
    }

    // Enter presses OK, and Enter again answers the question: for the reset, whose selection
    // stays from one opening to the next, that answer is No.
    void enterTwiceNeverResets()
    {
        BoxDriver boxes([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        for (int opening = 0; opening < 2; ++opening)
            inDialog([this, opening] {
                if (opening == 0)
                    operationItem(Reset)->click(); // and so it stays
                QTimer::singleShot(0, &programmingDialog(), [this] {
                    QTest::keyClick(&programmingDialog(), Qt::Key_Return);
                });
            });

        QCOMPARE(framesSinceReady(), QStringList{});
        QCOMPARE(describeBoxes(boxes.seen), QStringList(2, ResetConfirmation));
        expectDialogClosed();
    }

    // limite_corr holds a value of this device only once a Ler on this connection filled it.
    void mixtureWantsALerOnThisConnection_data()
    {
        QTest::addColumn<bool>("readBefore");
        QTest::newRow("nothing read") << false;
        QTest::newRow("read on the connection before") << true;
    }

    void mixtureWantsALerOnThisConnection()
    {
        QFETCH(bool, readBefore);
        if (readBefore) {
            readSettings();
            BoxDriver boxes;
            windows->connectTo(windows->port());
            framesBefore = windows->framesSent();
        }
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Mixture, 2);

        QCOMPARE(framesSinceReady(), QStringList{});
        QCOMPARE(describeBoxes(boxes.seen),
                 QStringList{"Aviso: Leia os ajustes (Ler) antes de programar a mistura. [OK]"});
        expectDialogClosed();
    }

    void failedExchangeIsReported_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("request");
        QTest::newRow("mixture") << int(Mixture) << separateSettingsReadHex();
        QTest::newRow("reset") << int(Reset) << "f30d00010100ce";
        QTest::newRow("lambda/RPM learning") << int(LearnLambdaRpm) << "f30d00010101c9";
        QTest::newRow("MAP learning") << int(LearnMap) << "f30d00010102c0";
    }

    void failedExchangeIsReported()
    {
        QFETCH(int, operation);
        QFETCH(QString, request);
        if (operation == Mixture) // the others go without a Ler
            readSettings();
        const std::uint8_t copied = document().block()[settings::MixtureCorrection];
        device().setFault({sim::Fault::Kind::Silent});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(operation);

        // The link's three attempts, and no progress window polling after them. The reset may
        // have reached the device all the same: the lights are read again.
        QCOMPARE(framesSinceReady(),
                 QStringList(3, request) +
                     QStringList(operation == Reset ? 3 : 0, separateSettingsReadHex()));
        QCOMPARE(describeBoxes(boxes.seen),
                 (QStringList{confirmationOf(operation), CommunicationFailure}));
        // The mixture failed at the read before its write; the others may have reached it.
        QVERIFY(boxes.seen[1].detail.startsWith(
            operation == Mixture ? QStringLiteral("Esta operação não gravou nada no módulo.")
                                 : QStringLiteral("O comando pode não ter chegado ao módulo.")));
        QCOMPARE(document().block()[settings::MixtureCorrection], copied);
        expectDialogClosed();
    }

    void answeringNoSendsNothing_data() { addOperationRows(); }

    void answeringNoSendsNothing()
    {
        QFETCH(int, operation);
        readSettings();
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));

        program(operation);

        QCOMPARE(framesSinceReady(), QStringList{});
        QCOMPARE(describeBoxes(boxes.seen), QStringList{confirmationOf(operation)});
        expectDialogClosed();
    }

    void closingWithoutOkSendsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }

    void closingWithoutOkSendsNothing()
    {
        QFETCH(bool, escape);
        BoxDriver boxes;
        session().startLiveReadout(); // as after Ler
        bool readoutRunningInDialog = true;

        inDialog([&] {
            readoutRunningInDialog = readoutRunning();
            if (escape)
                QTest::keyClick(&programmingDialog(), Qt::Key_Escape);
            else
                programmingForm().button_Cancel->click();
        });

        QVERIFY(!readoutRunningInDialog);
        QCOMPARE(framesSinceReady(), QStringList{});
        QCOMPARE(boxes.seen.size(), 0);
        expectDialogClosed();
    }

    // A Correção Máx. typed and not written is not the module's: the mixture waits for Gravar.
    void mixtureWantsTheLimitWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("50 over the module's 20.3125") << QStringLiteral("50");
        QTest::newRow("no number") << QStringLiteral("abc");
    }

    void mixtureWantsTheLimitWritten()
    {
        QFETCH(QString, typed);
        sim::SettingsBlock block = device().settings();
        block[settings::CorrectionLimit] = 13; // 20.3125 %
        device().setSettings(block);
        readSettings();
        const std::uint8_t mixture = device().settings()[settings::MixtureCorrection];
        main().limite_corr->setText(typed);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Mixture, 4);

        QCOMPARE(framesSinceReady(), QStringList{});
        QCOMPARE(describeBoxes(boxes.seen),
                 QStringList{"Aviso: A Correção Máx. alterada ainda não está no módulo. Grave os "
                             "ajustes (Gravar) antes de programar a mistura. [OK]"});
        QCOMPARE(device().settings()[settings::MixtureCorrection], mixture);
        expectDialogClosed();

        // A text the module stores as the limit it holds is no edit: the mixture follows the
        // module's 20.3125 %.
        main().limite_corr->setText(decimal("20.3"));
        BoxDriver written(BoxDriver::press(QMessageBox::Yes));
        program(Mixture, 4);
        QCOMPARE(device().settings()[settings::MixtureCorrection], 12); // 19.3125 % of 64
        QCOMPARE(describeBoxes(written.seen), (QStringList{Confirmation, ProgrammingOk}));
    }

    void shareOnlyForTheMixture()
    {
        QVERIFY(operationItem(Mixture)->isChecked());
        QVERIFY(shareItem(0)->isChecked());
        QVERIFY(programmingForm().mix_values->isEnabled());
        const std::pair<Operation, bool> steps[] = {
            {Reset, false}, {LearnLambdaRpm, false}, {LearnMap, false}, {Mixture, true}};
        for (const auto& [operation, enabled] : steps) {
            operationItem(operation)->click();
            QCOMPARE(programmingForm().mix_values->isEnabled(), enabled);
        }
    }

    void selectionsPersistAcrossOpenings()
    {
        BoxDriver boxes;
        inDialog([this] {
            shareItem(3)->click();
            programmingForm().button_Cancel->click();
        });
        bool shownAgain = false;
        inDialog([&] {
            shownAgain = operationItem(Mixture)->isChecked() && shareItem(3)->isChecked() &&
                         programmingForm().mix_values->isEnabled();
            operationItem(LearnMap)->click();
            programmingForm().button_Cancel->click();
        });
        QVERIFY(shownAgain);
        bool shownThirdTime = false;
        inDialog([&] {
            shownThirdTime = operationItem(LearnMap)->isChecked() && shareItem(3)->isChecked() &&
                             !programmingForm().mix_values->isEnabled();
            programmingForm().button_Cancel->click();
        });
        QVERIFY(shownThirdTime);
        QCOMPARE(framesSinceReady(), QStringList{});
    }

    void gravarKeepsTheProgrammedMixture()
    {
        readSettings();
        QCOMPARE(main().limite_corr->text(), QStringLiteral("50"));
        QCOMPARE(document().block()[settings::MixtureCorrection], 16);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Mixture, 4);
        main().gravar->click();

        QCOMPARE(describeBoxes(boxes.seen).mid(0, 2), (QStringList{Confirmation, ProgrammingOk}));
        QCOMPARE(boxes.seen.size(), 4); // Gravar's question and its result
        QCOMPARE(boxes.seen[3].text, QStringLiteral("Programação OK"));
        QCOMPARE(boxes.seen[3].caption, QStringLiteral("Gravação"));
        QCOMPARE(device().settings()[settings::MixtureCorrection], 31);
        QCOMPARE(document().block()[settings::MixtureCorrection], 31);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ProgrammingTest>(argc, argv);
}

#include "tst_programming.moc"
