// Settings files, backups, verified writes, edited marks and the status line, through the main
// window against the simulator; a second simulator plays another car.

#include "DeviceFrames.h"
#include "FileSizeLimit.h"
#include "ModalScript.h"
#include "OwnFolders.h"
#include "WindowsTest.h"

#include "BackupStore.h"
#include "FieldMarks.h"
#include "NumberText.h"
#include "SettingsBlock.h"
#include "SettingsFile.h"
#include "SettingsFileIo.h"
#include "StatusLine.h"
#include "UserGuideWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// Turns a number written with a point into what the fields show: "31.25" becomes "31,25" where the
// user's decimal point is a comma. Expected texts go through here so that the tests hold under
// either setting.
QString decimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

// Another car: every byte other than the simulator's new device, the learnt bits included.
sim::SettingsBlock otherCar()
{
    // Bytes 12 and 13 hold the injection time, low byte first: 0x05B8 is 1464, times 0.82 is
    // 1200.48, shown as 1200. Typing 1200 stores 1463 instead, so a written 0xB8 shows that the
    // file's own bytes were kept and not worked out again from the text. Byte 3, 20, shows as
    // 31.25.
    return {0xC2, 0x11, 40,  20, 0x24, 0xF4, 1,    2,  3, 4,  5,    6,  0xB8,
            0x05, 18,   131, 45, 146,  0x2C, 0x01, 13, 3, 51, 0x99, 143};
}

// A file of the other car, saved as the tool saves one.
void saveOtherCar(const QString& path)
{
    SettingsFileContent content;
    content.settings = otherCar();
    content.firmware = QStringLiteral("2.9");
    content.savedAt = QDateTime::currentDateTime();
    // On failure QCOMPARE returns from this helper alone, with the test marked as failed. The
    // calling test still runs on, so a failure here may bring further ones after it.
    QCOMPARE(saveSettingsFile(path, content, u'.'), std::nullopt);
}

// A file that cannot be loaded gives a default block, so the failure appears in the caller's
// comparison with the expected settings. Tests that need the reason, the port or the firmware call
// loadSettingsFile themselves.
sim::SettingsBlock settingsIn(const QString& path)
{
    const SettingsFileReading reading = loadSettingsFile(path);
    const auto* content = std::get_if<SettingsFileContent>(&reading);
    return content ? content->settings : sim::SettingsBlock{};
}

// The names of the tinted widgets, sorted.
QStringList markedWidgets(MainWindow& window)
{
    // Sorting makes the result independent of the order in which the widgets were created, so
    // tests can compare it with a plain alphabetical list.
    QStringList marked;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (isMarkedEdited(*w))
            marked << w->objectName();
    }
    marked.sort();
    return marked;
}

} // namespace

// QtTest runs init and cleanup around each test, and around each row of a data-driven one, so no
// edit, file or backup carries over. The tests act through the window's widgets and menus, then
// compare what the user sees with the files on disk, the simulator's bytes and the message boxes a
// BoxDriver recorded. Q_OBJECT in a .cpp file needs the moc include at the end.
class SettingsFilesTest : public WindowsTest {
    Q_OBJECT

    QString file(const char* name) const
    {
        return folders_->files.filePath(QString::fromUtf8(name));
    }

    // The fields' texts, the switches and the idle speed, as the user sees them.
    QStringList shown()
    {
        // Taken before and after an action and compared whole, so a change in a field the test did
        // not think of is noticed too. Each entry carries its widget's name, which makes a failing
        // comparison readable.
        QStringList texts;
        for (QLineEdit* edit : mainWindow().findChildren<QLineEdit*>())
            texts << edit->objectName() + u'=' + edit->text();
        for (QCheckBox* box : mainWindow().findChildren<QCheckBox*>())
            texts << box->objectName() + u'=' + (box->isChecked() ? u'1' : u'0');
        return texts;
    }

    BackupStore backups() const { return folders_->backups(); }

    // Optional so that each test can build a fresh set and drop it again; it holds a value only
    // between init and cleanup.
    std::optional<OwnFolders> folders_;

private Q_SLOTS:
    void init()
    {
        // The folders come first because the window puts its backups in them; cleanup goes the
        // other way and removes them only once the windows are gone.
        folders_.emplace();
        setUpWindows();
    }

    void cleanup()
    {
        tearDownWindows();
        folders_.reset();
    }

    void menuActionsByKeyboard()
    {
        // Each action with its own letter in its menu; the settings files' above the log's.
        const MainMenu& menu = mainWindow().menu();
        // Joins an action's text and shortcut with a space. An action without a shortcut therefore
        // ends in a space, as in "&Sair ", and a separator, having neither, is a lone " ".
        const auto describe = [](const QMenu* m) {
            QStringList actions;
            for (const QAction* action : m->actions())
                actions << action->text() + u' ' + action->shortcut().toString();
            return actions;
        };
        QCOMPARE(describe(menu.file),
                 (QStringList{"&Conectar automaticamente Ctrl+K",
                              "Conectar ao último adaptador Ctrl+Shift+K", " ",
                              "Abrir a&justes… Ctrl+O", "Sa&lvar ajustes como… Ctrl+S",
                              "C&omparar com arquivo… ", "&Dados do veículo… ", "&Backups… ", " ",
                              "Rela&tório… ", "&Imprimir… Ctrl+P", " ",
                              "&Registrar valores… Ctrl+R", "&Abrir registro… ", " ", "&Sair "}));
        QCOMPARE(describe(menu.help), (QStringList{"&Guia do usuário F1", "&Sobre "}));

        // Ctrl+O opens the file dialog; a name and Enter open the file.
        saveOtherCar(file("carro.zelvo"));
        // The script must be in place before Ctrl+O is pressed. Its first function finds the
        // dialog, giving null while no file dialog is the active modal widget; its second fills in
        // the name and presses Enter.
        ModalScript script({
            {[] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
             [this] {
                 auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 // "fileNameEdit" is the object name inside Qt's own file dialog; a native dialog
                 // of the platform has no such child to find.
                 auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 // The scratch folder's name holds letters that QTest cannot type.
                 name->setText(file("carro.zelvo"));
                 QTest::keyClick(name, Qt::Key_Return);
             }},
        });
        // Without an active window there may be no focus widget to receive the key, and the
        // shortcut would not fire. The same wait is needed again before F1, because the file
        // dialog took the activation.
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(script.finished());
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));

        // F1 shows the guide.
        mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        const auto* guide = mainWindow().findChild<UserGuideWindow*>();
        QVERIFY(guide != nullptr && guide->isVisible());
    }

    void savedAndOpenedBackTheBytesAreEqual()
    {
        windows->connectAndRead();
        main().tempo_partida->setText("1200");
        main().acel_rapida_en->click();
        // Nothing has been written yet, so the file must hold the fields' values and not the
        // device's.
        mainWindow().saveSettingsFile(file("carro.zelvo"));
        const sim::SettingsBlock saved = settingsIn(file("carro.zelvo"));
        QCOMPARE(saved[12], 0xB7); // 1200 ms, 1463 x 0.82
        QCOMPARE(saved[13], 0x05);
        // The device still has its old byte, so it serves as the base: the click may add the one
        // feature bit and must leave the other seven as they were read.
        QCOMPARE(saved[0], device().settings()[0] | feature::FastAcceleration);

        // Edited away, opened back over the edits, written: the device holds the file's bytes.
        main().tempo_partida->setText("900");
        main().acel_rapida_en->click();
        {
            // The fields differ from the device here, so opening asks once before it replaces
            // them. The scope ends this driver before the next one starts counting the boxes of
            // the write.
            BoxDriver overEdits(BoxDriver::press(QMessageBox::Yes));
            mainWindow().openSettingsFile(file("carro.zelvo"));
            QCOMPARE(overEdits.seen.size(), 1);
        }
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));
        QVERIFY(main().acel_rapida_en->isChecked());
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(device().settings(), saved);
        QCOMPARE(boxes.seen.size(), 2); // the question and "Programação OK": the read-back agrees
        session().stopLiveReadout();
    }

    void anotherCarsFileKeepsThisDevicesOwnBytes()
    {
        // Car B, read and saved over its own port.
        sim::SimulatedDevice carB(unpacedSimulator());
        // Car B gets its settings before it starts, so the first Ler already finds them. It has
        // its own port and runs beside the usual simulator, which plays car A.
        carB.setSettings(otherCar());
        carB.start();
        {
            // Connecting shows a box with the version, and the driver is there to answer it.
            BoxDriver boxes;
            windows->connectTo(QString::fromStdString(carB.portName()));
        }
        main().ler->click();
        mainWindow().saveSettingsFile(file("carro-b.zelvo"));
        QCOMPARE(settingsIn(file("carro-b.zelvo")), otherCar());

        // Car A: its Ler first, then B's file.
        windows->connectAndRead();
        // Taken after car A's Ler and before B's file is opened, as the reference for the bytes
        // that must stay car A's.
        const sim::SettingsBlock carA = device().settings();
        mainWindow().openSettingsFile(file("carro-b.zelvo"));
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));
        QCOMPARE(main().limite_corr->text(), decimal("31.25"));
        QVERIFY(main().heat_en->isChecked());
        QVERIFY(main().acel_rapida_en->isChecked());
        QCOMPARE(document().block(), carA); // nothing sent, the copy untouched
        QCOMPARE(device().writesAccepted(), 0u);

        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        const sim::SettingsBlock written = device().settings();
        sim::SettingsBlock expected = otherCar();
        // These bytes have no field, so a write takes them from the device's own block and not
        // from the file. Without this, one car's file would overwrite what belongs to another.
        for (const std::size_t unshown : {1, 2, 6, 7, 8, 9, 10, 11, 23})
            expected[unshown] = carA[unshown];
        // Byte 0 is shared: the high four bits are switches and come from the file, the low four
        // stay the device's. With 0xC2 in the file, the written byte is 0xC0 plus car A's low
        // bits.
        expected[0] = (otherCar()[0] & 0xF0) | (carA[0] & 0x0F);
        QCOMPARE(written, expected);
        session().stopLiveReadout();
        carB.stop();
    }

    void unwrittenChangesAreNotLostToLerOrAFile_data()
    {
        QTest::addColumn<bool>("byLer"); // else by opening a file
        QTest::addColumn<bool>("goOn");
        QTest::newRow("Ler, Não") << true << false;
        QTest::newRow("Ler, Sim") << true << true;
        QTest::newRow("file, Não") << false << false;
        QTest::newRow("file, Sim") << false << true;
    }

    void unwrittenChangesAreNotLostToLerOrAFile()
    {
        QFETCH(bool, byLer);
        QFETCH(bool, goOn);
        saveOtherCar(file("carro.zelvo"));
        windows->connectAndRead();
        // The live readout talks to the device too. It is stopped before the frames are counted,
        // so that a later difference can only come from the action under test.
        session().stopLiveReadout();
        const QString before = main().tempo_partida->text();
        main().tempo_partida->setText("1200");
        const std::size_t frames = windows->framesSent();

        // Enter answers Não.
        BoxDriver boxes([goOn](QMessageBox* box) {
            if (goOn)
                BoxDriver::press(QMessageBox::Yes)(box);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        // Both ways of losing an edit meet the same driver, so the rows differ only in the
        // question's wording and in what replaces the typed 1200.
        if (byLer)
            main().ler->click();
        else
            mainWindow().openSettingsFile(file("carro.zelvo"));
        session().stopLiveReadout();

        const QString question = byLer ? QStringLiteral("Há alterações não gravadas. O Ler vai "
                                                        "substituí-las pelos valores do módulo. "
                                                        "Continuar?")
                                       : QStringLiteral("Há alterações não gravadas. Abrir o "
                                                        "arquivo vai substituí-las. Continuar?");
        QCOMPARE(describeBoxes(boxes.seen),
                 QStringList{QStringLiteral("Aviso: %1 [&Sim &Não]").arg(question)});
        if (!goOn) {
            QCOMPARE(windows->framesSent(), frames);
            QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));
            QVERIFY(document().hasUnwrittenChanges());
        } else if (byLer) {
            // The device was never written, so Ler brings back the text that stood there before
            // the edit.
            QCOMPARE(main().tempo_partida->text(), before);
            QVERIFY(!document().hasUnwrittenChanges());
        } else {
            QCOMPARE(main().limite_corr->text(), decimal("31.25"));
        }
    }

    void anotherModulesValuesAreShownAsSuchUntilALer()
    {
        sim::SimulatedDevice carB(unpacedSimulator());
        carB.setSettings(otherCar());
        carB.start();
        const QString portB = QString::fromStdString(carB.portName());
        {
            BoxDriver boxes;
            windows->connectTo(portB);
        }
        main().ler->click();
        session().stopLiveReadout();
        // Values read over the present connection carry no mark. It appears only once the window
        // is connected to another module while the fields still show these values.
        QVERIFY(!fieldMarks(*main().limite_corr).previousModule);

        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        session().stopLiveReadout();
        QVERIFY(fieldMarks(*main().limite_corr).previousModule);
        QVERIFY(fieldMarks(*main().heat_en).previousModule);
        QCOMPARE(mainWindow().statusLine().lastRead(),
                 QStringLiteral("valores do módulo anterior"));
        QCOMPARE(mainWindow().statusLine().backupNote(), QString());
        // Saved, they say where they came from.
        mainWindow().saveSettingsFile(file("anterior.zelvo"));
        const SettingsFileReading saved = loadSettingsFile(file("anterior.zelvo"));
        // The port saved is car B's although the window is now connected elsewhere: the origin
        // belongs to the values, not to the connection.
        QCOMPARE(std::get<SettingsFileContent>(saved).port, portB);
        QCOMPARE(std::get<SettingsFileContent>(saved).settings, otherCar());

        // Typed over them, they are edits still: Ler asks before replacing them.
        QTest::keyClicks(main().tempo_partida, "5");
        QVERIFY(fieldMarks(*main().tempo_partida).edited);
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().ler->click();
        session().stopLiveReadout();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen.front().text.startsWith(QStringLiteral("Há alterações não gravadas.")));
        QVERIFY(!fieldMarks(*main().limite_corr).previousModule);
        QVERIFY(!fieldMarks(*main().tempo_partida).edited);
        QVERIFY(mainWindow().statusLine().lastRead().startsWith(QStringLiteral("Lido às ")));
        carB.stop();
    }

    // Connected but not yet read, a file is refused, while offline or after a Ler it opens. A
    // write needs the device's own bytes for what the fields do not show, and before a Ler the
    // window does not have them.
    void openingNeedsALerOnThisConnection()
    {
        saveOtherCar(file("carro.zelvo"));
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        const QStringList before = shown();
        BoxDriver boxes;
        mainWindow().openSettingsFile(file("carro.zelvo"));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].text.startsWith(QStringLiteral("Leia os ajustes do módulo (Ler)")));
        QCOMPARE(shown(), before);
    }

    void badFilesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: made below
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QByteArray hex = "\"0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE\"";
        // The settings text goes into the JSON unchanged, quotes included. That lets a row pass
        // more than one value, as the repeated key does by adding a second "settings" after the
        // first.
        const auto withSettings = [](const QByteArray& settings, const char* version = "1") {
            return QByteArray(R"({"format":"zelvo-settings","formatVersion":)") + version +
                   R"(,"settings":)" + settings + "}";
        };
        QTest::newRow("not JSON") << QByteArray("Tempo Injec.: 1000 ms") << "a.zelvo"
                                  << "não é um arquivo JSON válido";
        QTest::newRow("another format")
            << QByteArray(R"({"format":"x","formatVersion":1})") << "b.zelvo"
            << "não é um arquivo de ajustes";
        QTest::newRow("a newer version") << withSettings(hex, "2") << "c.zelvo"
                                         << "formato mais novo (versão 2)";
        // 48 digits are 24 bytes, one short of the 25 in a settings block.
        QTest::newRow("48 digits")
            << withSettings("\"0F5A102056AC0C22384E647AC404185B5B83FA0000061703\"") << "d.zelvo"
            << "50 dígitos hexadecimais";
        // Only the fourth byte differs from the valid text, 0x28 in place of 0x20. At 1.5625 % a
        // step, 40 steps give 62.5 %, above the limit of 50.
        QTest::newRow("a value the fields refuse")
            << withSettings("\"0F5A102856AC0C22384E647AC404185B5B83FA0000061703EE\"") << "e.zelvo"
            << "Correção Máx.: " + decimal("62.5") + " % está fora da faixa de 10 a 50 %.";
        // One byte over the limit. Blanks are not valid JSON either, so the expected reason shows
        // that the size is checked before the content. The name holds a markup tag, which the
        // message must repeat as it stands.
        QTest::newRow("larger than 64 KiB") << QByteArray(64 * 1024 + 1, ' ') << "f <b>grande.zelvo"
                                            << "mais de 64 KiB";
        // The first value is valid and the second is out of range. Taking the first would open the
        // file and taking the last would complain of the range, so only a check for repeated keys
        // gives this reason.
        QTest::newRow("a key twice")
            << withSettings(hex +
                            R"(, "settings": "0F5A102856AC0C22384E647AC404185B5B83FA0000061703EE")")
            << "g.zelvo"
            << "tem a chave \"settings\" repetida.";
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
        // file's kind has to be found out without that wait, or the window would hang.
        QTest::newRow("a FIFO") << QByteArray() << "fifo.zelvo"
                                << "não é um arquivo comum";
        QTest::newRow("a folder") << QByteArray() << "pasta.zelvo"
                                  << "não é um arquivo comum";
        QTest::newRow("missing") << QByteArray() << "nenhum.zelvo"
                                 << "não pôde ser lido";
    }

    void badFilesAreRefusedAndChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = folders_->files.filePath(name);
        // The FIFO and the folder are told apart by name because their rows have no content. The
        // "missing" row matches no branch, so nothing is created for it.
        if (name == "fifo.zelvo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (name == "pasta.zelvo")
            QVERIFY(QDir().mkdir(path));
        else if (!content.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        windows->connectAndRead();
        // An edit is pending, yet one error box is all that may appear: a bad file is refused
        // before the question about replacing unwritten changes is asked.
        main().tempo_partida->setText("1500");
        const QStringList before = shown();
        const std::size_t frames = windows->framesSent();

        BoxDriver boxes;
        mainWindow().openSettingsFile(path);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Erro!"));
        QVERIFY2(boxes.seen[0].text.contains(u'"' + path + u'"'), qPrintable(boxes.seen[0].text));
        QVERIFY2(boxes.seen[0].text.contains(reason), qPrintable(boxes.seen[0].text));
        QCOMPARE(shown(), before);
        session().stopLiveReadout();
        QCOMPARE(windows->framesSent(), frames);
    }

    void offlineTheFieldsAlone()
    {
        saveOtherCar(file("carro-b.zelvo"));

        mainWindow().openSettingsFile(file("carro-b.zelvo"));
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1200"));
        QVERIFY(!main().gravar->isEnabled());
        // Marks compare the fields with what was read from a device. Offline there is no such
        // copy, so nothing counts as edited.
        QVERIFY(markedWidgets(mainWindow()).isEmpty());
        mainWindow().saveSettingsFile(file("copia.zelvo"));
        // Offline no device supplies the unshown bytes, so the file's whole block is kept and
        // saved again, firmware included. Compare the connected case, where those bytes come from
        // the device.
        QCOMPARE(settingsIn(file("copia.zelvo")), otherCar());
        const SettingsFileReading copy = loadSettingsFile(file("copia.zelvo"));
        QCOMPARE(std::get<SettingsFileContent>(copy).firmware, QStringLiteral("2.9"));
        QCOMPARE(framesReceived(device()), QStringList());

        // A later Ler replaces the fields as it always does.
        windows->connectAndRead();
        QCOMPARE(main().tempo_partida->text(), QStringLiteral("1000"));
        QCOMPARE(document().block(), device().settings());
        session().stopLiveReadout();
    }

    void everyLerLeavesABackupBeforeAnyWrite()
    {
        windows->connectAndRead();
        const sim::SettingsBlock before = device().settings();
        QCOMPARE(backups().backups().size(), 1);
        const QString first = backups().backups().front();
        QVERIFY2(first.endsWith("_v2.7.zelvo"), qPrintable(first));
        QCOMPARE(settingsIn(backups().folder() + u'/' + first), before);
        QCOMPARE(mainWindow().statusLine().backupNote(), "Backup: " + first);

        // The same settings again: no new backup.
        main().ler->click();
        QCOMPARE(backups().backups().size(), 1);
        QCOMPARE(mainWindow().statusLine().backupNote(), QStringLiteral("Backup: igual ao último"));

        // Written: the old settings were on disk before, the new ones after the read-back.
        main().limite_corr->setText("40");
        {
            BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
            main().gravar->click();
        }
        // The list runs from oldest to newest: the front is still the backup of the first Ler, the
        // back the one made after the write.
        const QStringList after = backups().backups();
        QCOMPARE(after.size(), 2);
        QCOMPARE(settingsIn(backups().folder() + u'/' + after.front()), before);
        QCOMPARE(settingsIn(backups().folder() + u'/' + after.back()), device().settings());
        session().stopLiveReadout();
    }

    void aBackupThatCannotBeWrittenNeverBlocksLer()
    {
        // A file where the data folder's tool folder should be.
        QFile inTheWay(folders_->data.filePath("Zelvo Programável"));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        BoxDriver boxes;
        windows->connectTo(windows->port());
        main().ler->click();
        // The failed backup gets no box of its own. It is told in the status line, and writing
        // stays enabled.
        QCOMPARE(boxes.seen.size(), 1); // the version only
        QVERIFY(main().gravar->isEnabled());
        QVERIFY2(mainWindow().statusLine().backupNote().startsWith("Backup não gravado: "),
                 qPrintable(mainWindow().statusLine().backupNote()));
        session().stopLiveReadout();
    }

    // Writes that fail as on a full disk: the saved file stays as it was, the backup is not
    // named, and both say why.
    void aFullDiskIsToldAndLosesNothing()
    {
        const QString path = file("carro.zelvo");
        saveOtherCar(path);
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        BoxDriver boxes;
        {
            // Over 100 bytes a write fails with EFBIG. The format, the version and the 50 digits
            // alone take 109 characters, so neither the backup nor the saved file fits. The limit
            // covers just these two actions, and the first file was saved before it.
            const FileSizeLimit full(100);
            main().ler->click();
            mainWindow().saveSettingsFile(path);
        }
        session().stopLiveReadout();
        const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));

        QCOMPARE(settingsIn(path), otherCar());
        // Hidden files are listed as well, so that a temporary file left behind by the failed save
        // would show up.
        QCOMPARE(QDir(folders_->files.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"carro.zelvo"});
        QVERIFY(!boxes.seen.empty());
        QCOMPARE(boxes.seen.back().caption, QStringLiteral("Erro!"));
        QCOMPARE(boxes.seen.back().text, saveFailureMessage(path, reason));

        QVERIFY(QDir(backups().folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        const QString note = mainWindow().statusLine().backupNote();
        QVERIFY2(note.startsWith("Backup não gravado: ") && note.endsWith(".zelvo: " + reason),
                 qPrintable(note));
    }

    void writeListsItsChangesAndChecksTheReadBack()
    {
        windows->connectAndRead();
        {
            // With no edit the question still comes, but says that no value changed. Answering No
            // leaves the device as it was for the second half.
            BoxDriver boxes(BoxDriver::press(QMessageBox::No));
            main().gravar->click();
            QCOMPARE(boxes.seen[0].text,
                     QStringLiteral("Confirme Gravação dos Dados!!!!\n\nNenhum valor alterado."));
        }
        // The device keeps another value than written: named, and no "Programação OK".
        main().tempo_partida->setText("1200");
        main().heat_en->click();
        // Byte 13 is the high byte of the time. 1200 ms is 0x05B7, but the device keeps its 0x04
        // from 1000 ms and so holds 0x04B7, about 990 ms, which the read-back must notice.
        device().keepByte(13);
        BoxDriver boxes(answering(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(describeBoxes(boxes.seen),
                 (QStringList{"Aviso: Confirme Gravação dos Dados!!!!\n\n"
                              "Tempo Injec.: 1000 → 1200 ms\n"
                              "Aquecimendo do motor: desligado → ligado [&Sim &Não]",
                              "Aviso!: Valores diferentes após a gravação: Tempo Injec.. [OK]"}));
        session().stopLiveReadout();
    }

    void editedValuesAreMarkedUntilWrittenOrReadAgain()
    {
        // Nothing to compare with before a Ler.
        main().tempo_partida->setText("1500");
        QVERIFY(markedWidgets(mainWindow()).isEmpty());

        windows->connectAndRead();
        QVERIFY(markedWidgets(mainWindow()).isEmpty());
        main().tempo_partida->setText("1500");
        main().sonda_en->click();
        // The button changes the idle speed, and the mark goes to the field showing it, rpm_adj,
        // not to the button.
        main().rpmup->click();
        QCOMPARE(markedWidgets(mainWindow()),
                 (QStringList{"rpm_adj", "sonda_en", "tempo_partida"}));
        // Back to what the device holds: unmarked. A text that stores the same bytes is no change.
        main().sonda_en->click();
        main().porc_mistura->setText("37");
        QCOMPARE(markedWidgets(mainWindow()), (QStringList{"rpm_adj", "tempo_partida"}));

        {
            BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
            main().gravar->click();
        }
        QVERIFY(markedWidgets(mainWindow()).isEmpty());

        // A text that is no number has no bytes to compare, and still counts as an edit until the
        // next Ler replaces it.
        main().temp_corr->setText("abc");
        QCOMPARE(markedWidgets(mainWindow()), QStringList{"temp_corr"});
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes)); // Ler over the edit
        main().ler->click();
        QVERIFY(markedWidgets(mainWindow()).isEmpty());
        session().stopLiveReadout();
    }

    void closingWithUnwrittenChangesAsks()
    {
        windows->connectAndRead();
        session().stopLiveReadout();
        {
            // Enter presses the default, Não.
            BoxDriver boxes([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
            main().limite_corr->setText("30");
            main().sair->click();
            QCOMPARE(
                describeBoxes(boxes.seen),
                QStringList{"Aviso: Há alterações não gravadas. Sair mesmo assim? [&Sim &Não]"});
            QVERIFY(mainWindow().isVisible());
        }
        {
            BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
            // The edit refused above is still pending, so the menu's way out must ask the same
            // question as the button did. This time Yes closes the window.
            mainWindow().menu().quit->trigger();
            QCOMPARE(boxes.seen.size(), 1);
            QVERIFY(!mainWindow().isVisible());
        }
    }

    void statusLineFollowsTheConnection()
    {
        const StatusLine& status = mainWindow().statusLine();
        QCOMPARE(status.state(), QStringLiteral("Desconectado"));
        QCOMPARE(status.connection(), QString());

        // Set before connecting, because the version is asked for then and shown in the status
        // line from that moment.
        device().setVersion({2, 8});
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        QCOMPARE(status.state(), QStringLiteral("Conectado"));
        QCOMPARE(status.connection(), windows->port() + QStringLiteral(" · versão 2.8"));
        QCOMPARE(status.lastRead(), QString());

        main().ler->click();
        QCOMPARE(status.state(), QStringLiteral("Ajustes lidos"));
        QVERIFY2(status.lastRead().startsWith(QStringLiteral("Lido às ")),
                 qPrintable(status.lastRead()));

        // The live readout is left running after the Ler, as the tick needs it. With the device
        // silent, that one tick gets no answer and the state changes.
        device().setFault(sim::Fault{sim::Fault::Kind::Silent});
        {
            BoxDriver boxes;
            QVERIFY(windows->tickReadout());
        }
        QCOMPARE(status.state(), QStringLiteral("Sem comunicação"));

        {
            BoxDriver boxes;
            // A port that does not exist: the failed attempt must also clear the earlier
            // connection's port and version, not leave them standing beside "Desconectado".
            windows->connectTo(QStringLiteral("nenhuma-porta"));
        }
        QCOMPARE(status.state(), QStringLiteral("Desconectado"));
        QCOMPARE(status.connection(), QString());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<SettingsFilesTest>(argc, argv);
}

#include "tst_settings_files.moc"
