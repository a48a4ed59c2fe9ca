// The exit checks of the settings fields, the tie between the mixture and the maximum
// correction, and Gravar pressed with an unchecked field.

#include "ModalScript.h"
#include "WindowsTest.h"

#include "NumberText.h"
#include "SettingsBlock.h"

#include <QScopeGuard>

namespace {

// Lets the rows be written with a point whatever the user's locale: where the decimal mark is a
// comma, "12.5" becomes "12,5" and "1.25e1" becomes "1,25e1". Text without a point is unchanged.
QString decimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

// Gives the mark of the pair that is not the user's decimal mark: a comma for a point, and a point
// for anything else.
QChar otherSeparator()
{
    return userDecimalPoint() == u'.' ? u',' : u'.';
}

} // namespace

// Types into the settings fields and moves the focus away, since leaving a field is what runs its
// check. A refused entry raises one box and the field goes back to its former value; an accepted
// one stays exactly as typed. The data rows use an empty message for "accepted, no box". The later
// tests press Gravar and Programar while the cursor is still in a field, where the check has not
// run yet.
class EntryChecksTest : public WindowsTest {
    Q_OBJECT

    QLineEdit* field(const QString& name) { return mainWindow().findChild<QLineEdit*>(name); }

    // Enters field, types text and leaves it for another field of the window.
    void edit(QLineEdit* target, const QString& text)
    {
        // A field that never had the focus cannot lose it, so the test waits until the focus has
        // really arrived before it types.
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        target->setText(text);
        // The focus must go to a different field, or no exit check would run. tempo_partida serves
        // for every target but itself; for that one temp_max_cold takes over.
        QLineEdit* elsewhere =
            target == main().tempo_partida ? main().temp_max_cold : main().tempo_partida;
        elsewhere->setFocus();
        // Waiting here lets the check finish: by the time the focus rests on the other field, a
        // refusal box has been shown and answered.
        QTRY_COMPARE(QApplication::focusWidget(), elsewhere);
    }

private Q_SLOTS:
    void init()
    {
        setUpWindows();
        // Fields get the focus only in an active window. Without this wait the first edit() could
        // run out of time.
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
    }
    void cleanup() { tearDownWindows(); }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("caption");
        // What the field must show after it has been left: the typed text if accepted, otherwise
        // the value it had before.
        QTest::addColumn<QString>("shown");

        const QString wrong = "Valor Incorreto!";
        const auto row = [](const char* tag, const char* name, const QString& typed,
                            const QString& message, const char* caption, const QString& shown) {
            QTest::newRow(tag) << name << typed << message << caption << shown;
        };
        row("limite 55", "limite_corr", "55", "Os valores devem estar entre 10 e 50!", "Aviso!",
            "50");
        row("limite letters", "limite_corr", "abc", wrong, "Erro!", "50");
        row("limite empty", "limite_corr", "", wrong, "Erro!", "50");
        row("limite 45", "limite_corr", "45", "", "", "45");
        // Both ends of the range are accepted, 15 and 35, while one step outside, 14 and 36, is
        // refused and the field returns to 20.
        row("cold 15", "temp_max_cold", "15", "", "", "15");
        row("cold 35", "temp_max_cold", "35", "", "", "35");
        row("cold 14", "temp_max_cold", "14", "Os valores devem estar entre 15 e 35!", "Aviso!",
            "20");
        row("cold 36", "temp_max_cold", "36", "Os valores devem estar entre 15 e 35!", "Aviso!",
            "20");
        row("temp_corr letters", "temp_corr", "x", "Valores Incorretos!", "Erro!", "35");
        // The blank does not stop the number from being read, and the text is kept as typed
        // instead of being tidied to "35".
        row("temp_corr blank first", "temp_corr", " 35", "", "", " 35");
        row("lambda letters", "valor_lambda", "mV", "Valor Incorreto", "Erro!", "0");
        // This field takes whole numbers, so 200.5 is an error even though it lies within 200 to
        // 15000. The next two rows show a field that takes fractions, written plainly or with an
        // exponent: 1.25e1 is 12.5.
        row("variation not whole", "var_inicial", decimal("200.5"), wrong, "Erro!", "200");
        row("extra time real", "tempo_extra", decimal("12.5"), "", "", decimal("12.5"));
        row("extra time exponent", "tempo_extra", decimal("1.25e1"), "", "", decimal("1.25e1"));
        row("injection 4000", "tempo_partida", "4000", "", "", "4000");
        row("injection 4001", "tempo_partida", "4001", "Os valores devem estar entre 0 e 4000!",
            "Aviso!", "1000");
        // A minus sign is read as part of the number, so -1 is refused for its range with "Aviso!"
        // and not as unreadable text with "Erro!".
        row("injection -1", "tempo_partida", "-1", "Os valores devem estar entre 0 e 4000!",
            "Aviso!", "1000");
        row("other separator", "injecao_extra", QStringLiteral("2%15").arg(otherSeparator()), "",
            "", QStringLiteral("2%15").arg(otherSeparator()));
        // Numbers too long to be held count as unreadable, not as out of range: 5000 nines fit no
        // integer type, and the 400 nines of the next row exceed the largest double, about
        // 1.8e308.
        row("long integer", "tempo_ajuste", QString(5000, u'9'), wrong, "Erro!", "50");
        row("long real", "injecao_extra", QString(400, u'9'), wrong, "Erro!", "10");
        row("mixture letters", "porc_mistura", "abc", wrong, "Erro!", "37");
        row("mixture empty", "porc_mistura", "", wrong, "Erro!", "37");
        row("adjust 9", "tempo_ajuste", "9", "Os valores devem estar entre 10 e 50!", "Aviso!",
            "50");
        row("lambda 1001", "valor_lambda", "1001", "Os valores devem estar entre 0 e 1000!",
            "Aviso!", "0");
        row("variation 15001", "var_inicial", "15001", "Os valores devem estar entre 200 e 15000!",
            "Aviso!", "200");
        row("extra time 20.5", "tempo_extra", decimal("20.5"),
            "Os valores devem estar entre 0 e 20!", "Aviso!", "0");
        row("injection extra 10.1", "injecao_extra", decimal("10.1"),
            "Os valores devem estar entre 0 e 10!", "Aviso!", "10");
        row("heating 61", "temp_max_extra", "61", "Os valores devem estar entre 35 e 60!", "Aviso!",
            "35");
    }

    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QLineEdit* target = field(name);
        // A disabled field cannot take the focus, and edit() would wait for it in vain.
        target->setEnabled(true); // greyed groups are tested the same way
        BoxDriver boxes;
        edit(target, typed);
        QCOMPARE(boxes.seen.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(boxes.seen[0].text, message);
            QCOMPARE(boxes.seen[0].caption, caption);
        }
        QCOMPARE(target->text(), shown);
        // The checks are local to the window: neither an accepted nor a refused entry may send a
        // frame.
        QCOMPARE(windows->framesSent(), 0u);
    }

    // A point and a comma in both locales; a grouped thousand refused as ambiguous.
    void separators_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("shown");

        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        const QLocale c = QLocale::c();
        const auto row = [](const char* tag, const QLocale& locale, const char* name,
                            const char* typed, const char* message, const char* shown) {
            // The messages come in as plain char strings with accented letters, so they are
            // decoded as UTF-8 here.
            QTest::newRow(tag) << locale << name << typed << QString::fromUtf8(message) << shown;
        };
        row("pt point", pt, "tempo_extra", "12.5", "", "12.5");
        row("pt comma", pt, "tempo_extra", "12,5", "", "12,5");
        row("pt three decimals", pt, "injecao_extra", "1,000", "", "1,000");
        // In this locale the point groups thousands, so "1.000" may mean 1000 or 1 and is refused
        // instead of guessed. "1,000" in the row above is plain: the comma is the decimal mark,
        // and the value is 1 with three decimals.
        row("pt grouped", pt, "injecao_extra", "1.000",
            "Valor Ambíguo! \"1.000\" pode ser 1000 ou 1.", "10");
        // Whole-number fields refuse the same pattern. The message quotes the text without its
        // leading blank and writes the second reading with the locale's own mark, 1,5.
        row("pt grouped integer", pt, "tempo_partida", " 1.500",
            "Valor Ambíguo! \"1.500\" pode ser 1500 ou 1,5.", "1000");
        // With both marks present the entry is simply incorrect; the question of two readings is
        // not raised.
        row("pt two marks", pt, "tempo_extra", "1.000,5", "Valor Incorreto!", "0");
        row("C comma", c, "tempo_extra", "12,5", "", "12,5");
        row("C three decimals", c, "injecao_extra", "1.000", "", "1.000");
        // The mirror case: here the comma groups, so "12,500" is the doubtful one, while "1.000"
        // above is accepted.
        row("C grouped", c, "limite_corr", "12,500",
            "Valor Ambíguo! \"12,500\" pode ser 12500 ou 12.5.", "50");
    }

    void separators()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The windows were built by init() before this change, so the rows also show that the
        // locale is looked up when a field is checked, not when it is created.
        QLocale::setDefault(locale);
        // The default locale belongs to the whole process. The guard puts it back even when a
        // failed check returns early, so the next row does not inherit it.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        QLineEdit* target = field(name);
        target->setEnabled(true);
        BoxDriver boxes;
        edit(target, typed);
        QCOMPARE(boxes.seen.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(boxes.seen[0].text, message);
            QCOMPARE(boxes.seen[0].caption, QStringLiteral("Erro!"));
        }
        QCOMPARE(target->text(), shown);
    }

    void lowerMaximumPullsTheMixtureDown()
    {
        BoxDriver boxes;
        // The mixture starts at 37, above the new maximum, and is drawn down to 30 without a box.
        // Raising the maximum to 45 afterwards does not bring it back up.
        edit(main().limite_corr, "30");
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("30"));
        edit(main().limite_corr, "45");
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("30"));
        QVERIFY(boxes.seen.isEmpty());
    }

    void mixtureIsBoundedByTheMaximum()
    {
        BoxDriver boxes;
        edit(main().limite_corr, "30");
        // 40 would fit the fixed limit of 50 but exceeds the maximum just set to 30, so the
        // current maximum decides and the mixture returns to 30.
        edit(main().porc_mistura, "40");
        QCOMPARE(boxes.seen.value(0).text,
                 QStringLiteral("Os valores devem estar entre 10 e a Correção Máxima em %!"));
        QCOMPARE(main().porc_mistura->text(), QStringLiteral("30"));
        edit(main().porc_mistura, decimal("9.9"));
        QCOMPARE(boxes.seen.size(), 2);
        // The upper bound belongs to the range: with the maximum at 33.4 a mixture of 33.4 is
        // accepted and the count stays at two boxes. Comparing against a maximum cut to 33 would
        // refuse it.
        edit(main().limite_corr, decimal("33.4"));
        edit(main().porc_mistura, decimal("33.4"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(main().porc_mistura->text(), decimal("33.4"));
    }

    // Ler rewrites the field the cursor is in: a refused entry goes back to what Ler put there,
    // not to the text from before Ler, which would then be written as an edit.
    void aRefusedEntryRestoresWhatLerShowed_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << QLocale::c() << "abc";
        QTest::newRow("pt grouped") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "1.000";
    }

    void aRefusedEntryRestoresWhatLerShowed()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        // The test depends on the cursor being in this field from the start, so that the Ler below
        // rewrites the very field being edited.
        QCOMPARE(mainWindow().focusWidget(), main().tempo_partida);
        const QString beforeLer = main().tempo_partida->text();
        sim::SettingsBlock block = device().settings();
        block[settings::StartInjection] = 0xEA; // 1002 counts of 0.82 ms: 822
        // The low byte comes first: 0xEA and 0x03 make 0x03EA, which is 1002, and 1002 times 0.82
        // is 821.64, rounded to 822.
        block[settings::StartInjection + 1] = 0x03;
        device().setSettings(block);
        windows->connectAndRead();
        session().stopLiveReadout();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow())); // back from the version box
        QCOMPARE(mainWindow().focusWidget(), main().tempo_partida);
        const QString read = main().tempo_partida->text();
        // If both values were the same, the test could not tell which of the two a refused entry
        // goes back to.
        QVERIFY(read != beforeLer);

        BoxDriver boxes;
        main().tempo_partida->setText(typed);
        main().temp_max_cold->setFocus();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(main().tempo_partida->text(), read);
        // Putting the read value back must not count as an edit, or a later Gravar would find
        // something to write.
        QVERIFY(!document().hasUnwrittenChanges());
    }

    // Its check answers before the question: after it, a refused text would drop the write
    // unseen, or Programar would work out the mixture from it.
    void anUncheckedFieldIsCheckedFirst_data()
    {
        QTest::addColumn<int>("accelerator");
        QTest::newRow("Gravar, Alt+G") << int(Qt::Key_G);
        QTest::newRow("Programar, Alt+P") << int(Qt::Key_P);
    }

    void anUncheckedFieldIsCheckedFirst()
    {
        QFETCH(int, accelerator);
        windows->connectAndRead();
        const std::size_t before = windows->framesSent();
        session().stopLiveReadout();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow())); // back from the version box
        main().limite_corr->setFocus();
        QCOMPARE(mainWindow().focusWidget(), main().limite_corr);
        // The focus stays in the field, so 55 is still unchecked when the accelerator is pressed.
        main().limite_corr->setText("55");
        // Yes would confirm a write if the question were asked, so a check that came too late
        // would show up in the box count and in the device's accepted writes.
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        bool dialogOpened = false;
        // Watches for the programming dialog and cancels it if it opens. A wrong outcome then ends
        // in a failed check instead of a modal dialog that nobody closes.
        const ModalScript closeTheDialog({{[this] { return programmingDialog().isVisible(); },
                                           [&] {
                                               dialogOpened = true;
                                               programmingForm().button_Cancel->click();
                                           }}});
        // The accelerator clicks after a short animation.
        QTest::keyClick(mainWindow().windowHandle(), Qt::Key(accelerator), Qt::AltModifier);
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Os valores devem estar entre 10 e 50!"));
        QCOMPARE(main().limite_corr->text(), QStringLiteral("50"));
        QVERIFY(!dialogOpened);
        QCOMPARE(windows->framesSent(), before);
        QCOMPARE(device().writesAccepted(), 0u);
        // The cursor stays in the refused field, so the user can correct the entry at once.
        QCOMPARE(mainWindow().focusWidget(), main().limite_corr);
        session().stopLiveReadout();
    }

    void gravarWithACheckedFieldUnderFocusWrites()
    {
        windows->connectAndRead();
        session().stopLiveReadout();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow())); // back from the version box
        main().limite_corr->setFocus();
        QCOMPARE(mainWindow().focusWidget(), main().limite_corr);
        main().limite_corr->setText("10");
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        QTest::keyClick(mainWindow().windowHandle(), Qt::Key_G, Qt::AltModifier);
        // Two boxes are expected, the question and then the result, since a valid entry raises
        // none of its own. The wait is needed because the accelerator clicks with a delay.
        QTRY_COMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.value(1).text, QStringLiteral("Programação OK"));
        // The device stores steps, not the typed figure. With 6 shown as 9.375, a step is 1.5625,
        // so 10 comes to 6.4 steps and is stored as 6. After the write the field shows the stored
        // value instead of the 10 that was typed.
        QCOMPARE(device().settings()[3], 6);
        QCOMPARE(main().limite_corr->text(), decimal("9.375"));
        session().stopLiveReadout();
    }
};

// This test is a program of its own, separate from the other window tests, and also needs its moc
// include below for the Q_OBJECT class defined above.
int main(int argc, char** argv)
{
    return runShellTest<EntryChecksTest>(argc, argv);
}

#include "tst_entry_checks.moc"
