// Writes go only to the module the window was read from, take the module's own bytes as it holds
// them just before, and count as done only when they read back as written.

#include "FieldMarks.h"
#include "ProgrammingDriver.h"
#include "StatusLine.h"

#include "SettingsBlock.h"

namespace {

const QString ModuleChanged =
    QStringLiteral("Aviso: Os ajustes do módulo mudaram desde o último Ler (outro módulo "
                   "conectado?). Faça Ler antes de gravar. [OK]");
const QString WriteMayNotHaveLanded =
    QStringLiteral("A gravação pode não ter chegado ao módulo. Faça Ler para conferir.");

// What the simulator holds after the cable went to another car.
sim::SettingsBlock anotherCar(sim::SettingsBlock block)
{
    block[3] = 40; // another correction limit
    block[12] = 0x10;
    block[13] = 0x05;
    block[7] = 0x99;
    return block;
}

} // namespace

class VerifiedWriteTest : public ProgrammingDriver {
    Q_OBJECT

    // Ler, with the readout stopped so that only the tested exchanges follow.
    void readAndEdit()
    {
        readSettings();
        main().tempo_partida->setText(QStringLiteral("1200"));
    }

    // Presses Gravar; true when the live readout runs again afterwards, as it must however
    // Gravar ends. The readout is stopped again, so that only the tested exchanges follow.
    bool pressGravar()
    {
        main().gravar->click();
        const bool resumed = readoutRunning();
        session().stopLiveReadout();
        return resumed;
    }

private Q_SLOTS:
    void init()
    {
        setUpWindows();
        BoxDriver boxes;
        windows->connectTo(windows->port());
    }
    void cleanup() { tearDownWindows(); }

    void anotherModuleGetsNothing_data()
    {
        QTest::addColumn<bool>("byGravar"); // else the mixture of Programar
        QTest::newRow("Gravar") << true;
        QTest::newRow("Programar, mixture") << false;
    }

    void anotherModuleGetsNothing()
    {
        QFETCH(bool, byGravar);
        readAndEdit();
        // The readout paused by a visit to Programar, the cable moved meanwhile.
        inDialog([this] { programmingForm().button_Cancel->click(); });
        session().stopLiveReadout();
        const sim::SettingsBlock other = anotherCar(device().settings());
        device().setSettings(other);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        if (byGravar)
            QVERIFY(pressGravar());
        else
            program(Mixture, 4);

        QCOMPARE(describeBoxes(boxes.seen).last(), ModuleChanged);
        QCOMPARE(boxes.seen.size(), 2); // the question, then why nothing was written
        QCOMPARE(device().writesAccepted(), 0u);
        QVERIFY(device().settings() == other);
        QVERIFY(!main().gravar->isEnabled());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
        // The edit stays, to be saved or written after a Ler.
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));
        QVERIFY(isMarkedEdited(*main().tempo_partida));

        main().ler->click();
        session().stopLiveReadout();
        QVERIFY(main().gravar->isEnabled());
    }

    // A reset moves the module's own bytes only: a block that differs in what the tool sets is
    // another module, not what the reset left.
    void aResetDoesNotVouchForAnotherModule()
    {
        readAndEdit();
        device().setSettings(anotherCar(device().settings()));
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Reset);

        QCOMPARE(boxes.seen.size(), 3); // the question, "Programação OK", then the refusal
        QCOMPARE(describeBoxes(boxes.seen).last(), ModuleChanged);
        QVERIFY(!main().gravar->isEnabled());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }

    void moduleOwnBytesAreWrittenAsFoundJustBefore()
    {
        readAndEdit();
        sim::SettingsBlock learnt = device().settings();
        learnt[0] = std::uint8_t((learnt[0] & 0xF0) | 0x03);
        learnt[1] = 0x42;
        learnt[9] = 0x17;
        learnt[23] = 0x7E;
        device().setSettings(learnt);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        pressGravar();

        QCOMPARE(boxes.seen.value(1).text, QStringLiteral("Programação OK"));
        sim::SettingsBlock expected = learnt;
        expected[12] = 0xB7; // 1200 ms: 1463 periods
        expected[13] = 0x05;
        QVERIFY(device().settings() == expected);
        QVERIFY(!isMarkedEdited(*main().tempo_partida));
    }

    // The reply lost, the write stored: the module may hold it, and the next Gravar still
    // lists the change and goes to it.
    void aWriteWithoutAnswerIsNeitherDoneNorForgotten()
    {
        readAndEdit();
        const sim::Fault silent{sim::Fault::Kind::Silent};
        device().setFaultsInTurn({{}, silent, silent, silent});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        pressGravar();

        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QVERIFY(boxes.seen[1].detail.startsWith(WriteMayNotHaveLanded));
        QCOMPARE(device().settings()[12], 0xB7);
        QVERIFY(isMarkedEdited(*main().tempo_partida));
        QVERIFY(document().hasUnwrittenChanges());

        pressGravar();
        QCOMPARE(boxes.seen.size(), 4);
        QVERIFY(boxes.seen[2].text.contains(QStringLiteral("Tempo Injec.: 1000 → 1200 ms")));
        QCOMPARE(boxes.seen[3].text, QStringLiteral("Programação OK"));
        QVERIFY(!document().hasUnwrittenChanges());
    }

    void aReadBackThatFailsIsNoSuccess()
    {
        readAndEdit();
        const sim::Fault silent{sim::Fault::Kind::Silent};
        device().setFaultsInTurn({{}, {}, silent, silent, silent});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        QVERIFY(pressGravar());

        QCOMPARE(boxes.seen.size(), 2); // no "Programação OK" before it
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Falha na Comunicação"));
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Falha"));
        QVERIFY(boxes.seen[1].detail.startsWith(WriteMayNotHaveLanded));
        QVERIFY(isMarkedEdited(*main().tempo_partida));
        QVERIFY(document().hasUnwrittenChanges());
        QVERIFY(!main().gravar->isEnabled());
        // The live read after it was answered: the link light and the status line agree.
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QCOMPARE(mainWindow().statusLine().state(), QStringLiteral("Conectado"));
    }

    // The write went out: the readout that restarts and fails says only what is true of its own
    // reads, and turns the link light red.
    void theReadoutAfterAFailedReadBackTellsOfItsOwnReads()
    {
        readAndEdit();
        session().startLiveReadout();
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        const sim::Fault silent{sim::Fault::Kind::Silent};
        device().setFault(silent);
        device().setFaultsInTurn({{}, {}}); // the read before the write, and the write
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        main().gravar->click();
        QVERIFY(readoutRunning());
        QVERIFY(windows->tickReadout());

        QCOMPARE(boxes.seen.size(), 3);
        QVERIFY(boxes.seen[1].detail.startsWith(WriteMayNotHaveLanded));
        QCOMPARE(boxes.seen[2].text, QStringLiteral("Falha na Comunicação"));
        QVERIFY2(boxes.seen[2].detail.startsWith(QStringLiteral(
                     "A leitura dos valores instantâneos parou; ela não grava nada no módulo.")),
                 qPrintable(boxes.seen[2].detail));
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
        QVERIFY(!readoutRunning());
    }

    void aReadBackThatDiffersIsNoSuccess_data()
    {
        QTest::addColumn<bool>("byGravar");
        QTest::newRow("Gravar") << true;
        QTest::newRow("Programar, mixture") << false;
    }

    void aReadBackThatDiffersIsNoSuccess()
    {
        QFETCH(bool, byGravar);
        readAndEdit();
        // A firmware that refuses the value.
        for (const std::size_t kept : {std::size_t{2}, std::size_t{12}, std::size_t{13}})
            device().keepByte(kept);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        if (byGravar)
            QVERIFY(pressGravar());
        else
            program(Mixture, 4);

        const QString tempoDiffers =
            QStringLiteral("Valores diferentes após a gravação: Tempo Injec..");
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].caption, QStringLiteral("Aviso!"));
        QCOMPARE(boxes.seen[1].text,
                 byGravar ? tempoDiffers
                          : QStringLiteral("Valores diferentes após a gravação: Programação da "
                                           "Mistura."));
        QVERIFY(isMarkedEdited(*main().tempo_partida));
        // What the module holds now is known: a later write goes to it, and is refused again.
        pressGravar();
        QCOMPARE(boxes.seen.size(), 4);
        QCOMPARE(boxes.seen[3].text, tempoDiffers);
    }

    void theMixtureIsReadBackAndBecomesWhatTheModuleHolds()
    {
        readSettings();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        program(Mixture, 4);

        QCOMPARE(framesSinceReady(),
                 (QStringList{separateSettingsReadHex(),
                              requestHex(WriteSettings, exchange::MixtureAddress, {31}),
                              requestHex(ReadSettings, exchange::MixtureAddress, {31})}));
        QCOMPARE(boxes.seen.value(1).text, QStringLiteral("Programação OK"));
        // Gravar then asks for no change and writes the new mixture back.
        pressGravar();
        QVERIFY(boxes.seen.value(2).text.endsWith(QStringLiteral("Nenhum valor alterado.")));
        QCOMPARE(boxes.seen.value(3).text, QStringLiteral("Programação OK"));
        QCOMPARE(device().settings()[settings::MixtureCorrection], 31);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<VerifiedWriteTest>(argc, argv);
}

#include "tst_verified_write.moc"
