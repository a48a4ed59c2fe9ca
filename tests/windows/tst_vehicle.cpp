// Which car the settings belong to: Dados do veículo, the question at the first Salvar, the
// record in saved files and in a Ler's backup, through the main window against the simulator.

#include "ModalScript.h"
#include "OwnFolders.h"
#include "WindowsTest.h"

#include "BackupStore.h"
#include "BackupsDialog.h"
#include "ComparisonDialog.h"
#include "NumberText.h"
#include "SettingsFile.h"
#include "SettingsFileIo.h"
#include "VehicleDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The accent and the line break are deliberate: comparing whole records after a trip through
// dialog, file or backup then also covers non-ASCII text and notes of more than one line.
const VehicleRecord CarA{QStringLiteral("ABC1D23"), QStringLiteral("Gol 1.0"),
                         QStringLiteral("José"), QStringLiteral("Bico 3 trocado.\nRevisar.")};

// Looks the dialog up afresh on each call, so no step holds a pointer to one that has closed. Null
// means no modal window or one of another kind; theFirstSaveWithoutACarAsks uses that to tell the
// question from the file dialog.
VehicleDialog* openVehicleDialog()
{
    return qobject_cast<VehicleDialog*>(QApplication::activeModalWidget());
}

// Types record into the open dialog.
void type(VehicleDialog& dialog, const VehicleRecord& record)
{
    // The fields are found by object name. findChild gives null for a name the dialog doesn't use,
    // so renaming a field there must be matched here.
    dialog.findChild<QLineEdit*>(QStringLiteral("placa"))->setText(record.plate);
    dialog.findChild<QLineEdit*>(QStringLiteral("modelo"))->setText(record.model);
    dialog.findChild<QLineEdit*>(QStringLiteral("cliente"))->setText(record.customer);
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("observacoes"))->setPlainText(record.notes);
}

// Matches the whole visible text exactly, so the answers in the test rows must be spelled as on
// the buttons. Null when no button has that text.
QPushButton* button(QDialog& dialog, const QString& text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The step that names path in the file dialog and accepts it.
ModalScript::Step choosingFile(const QString& path)
{
    // The pointer serves as the step's condition: it stays null, and the step waits, until a
    // QFileDialog is the active modal window.
    return {[] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
            [path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(path);
                // Setting the text only fills the field; Return in it is what accepts the dialog,
                // as for a user.
                QTest::keyClick(name, Qt::Key_Return);
            }};
}

// Whatever loadSettingsFile returns other than content becomes nullopt, so a caller can't tell a
// missing file from a refused one. Callers that dereference the result at once count on a file
// that loads.
std::optional<SettingsFileContent> contentOf(const QString& path)
{
    SettingsFileReading reading = loadSettingsFile(path);
    if (auto* content = std::get_if<SettingsFileContent>(&reading))
        return std::move(*content);
    return std::nullopt;
}

// The same lookup for a dialog type chosen by the caller; null when the active modal window is of
// another type.
template <typename Dialog> Dialog* openDialog()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// The comparison table's rows, each "name|unit|window|file".
QStringList rowsOf(const QTableWidget& table)
{
    QStringList rows;
    // Needs an item in each cell, since item() gives null for a cell without one. A cell with
    // empty text still counts: a switch without a unit gives "Aceleração
    // Rápida||desligado|ligado".
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.item(row, column)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

// Lets the tests write numbers with a point whatever the user's decimal sign: where that is a
// comma, "9.375" becomes "9,375", both as text typed into a field and as text expected in a table.
QString decimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', userDecimalPoint());
}

} // namespace

// Qt Test runs init before and cleanup after each test and each data row, so none sees the files,
// backups or car of another. Dialogs are modal and hold up the call that opens them, so a
// ModalScript is set up before the trigger, and finished() afterwards tells whether its steps all
// ran.
class VehicleTest : public WindowsTest {
    Q_OBJECT

    QString file(const char* name) const
    {
        return folders_->files.filePath(QString::fromUtf8(name));
    }
    BackupStore backups() const { return folders_->backups(); }
    // Takes the last name as the newest, so it relies on the store listing its backups oldest
    // first. Empty when there is no backup or the newest can't be loaded.
    std::optional<SettingsFileContent> newestBackup() const
    {
        const QStringList names = backups().backups();
        if (names.isEmpty())
            return std::nullopt;
        return contentOf(backups().folder() + u'/' + names.back());
    }

    // Arquivo > Dados do veículo… with record typed and OK pressed.
    void confirmVehicle(const VehicleRecord& record)
    {
        // Must exist before the trigger below, which returns only once the dialog has closed.
        ModalScript script({{[] { return openVehicleDialog() != nullptr; },
                             [record] {
                                 type(*openVehicleDialog(), record);
                                 openVehicleDialog()->accept();
                             }}});
        mainWindow().menu().vehicle->trigger();
        QVERIFY(script.finished());
    }

    // Holds a value only between init and cleanup, so file(), backups() and newestBackup() may be
    // used only inside a test.
    std::optional<OwnFolders> folders_;

private Q_SLOTS:
    void init()
    {
        // Made before the windows and, in cleanup, reset after them, so the folders exist for as
        // long as the windows do.
        folders_.emplace();
        setUpWindows();
    }

    void cleanup()
    {
        tearDownWindows();
        folders_.reset();
    }

    void theDialogTakesTheRecordWithinItsLimits()
    {
        confirmVehicle(CarA);
        QCOMPARE(document().vehicle(), std::optional(CarA));

        // One character too many: told, and the dialog stays open with what was typed.
        BoxDriver boxes;
        // With the limit at 16 this is 17 characters, the smallest length that is refused. The
        // message expected below spells out both numbers and must change with the limit.
        const QString tooLong(VehiclePlateLimit + 1, u'P');
        VehicleRecord shownFirst;
        QString stillTyped;
        // Both steps wait for the same dialog. The second can run only if accept() left it open;
        // had it closed, the script would not finish.
        ModalScript script({
            {[] { return openVehicleDialog() != nullptr; },
             [&] {
                 // Read before the plate is overwritten, to catch what the dialog was opened with.
                 shownFirst = openVehicleDialog()->record();
                 openVehicleDialog()
                     ->findChild<QLineEdit*>(QStringLiteral("placa"))
                     ->setText(tooLong);
                 openVehicleDialog()->accept();
             }},
            {[] { return openVehicleDialog() != nullptr; },
             [&] {
                 stillTyped = openVehicleDialog()->record().plate;
                 openVehicleDialog()->reject();
             }},
        });
        mainWindow().menu().vehicle->trigger();
        QVERIFY(script.finished());
        QCOMPARE(shownFirst, CarA); // the dialog shows the record held
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Placa tem 17 caracteres; o limite é 16."));
        QCOMPARE(stillTyped, tooLong);
        QCOMPARE(document().vehicle(), std::optional(CarA)); // Cancelar changes nothing
    }

    // The first Salvar without a car asks for one; the answer decides the file and whether
    // the next Salvar asks again.
    void theFirstSaveWithoutACarAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<std::optional<VehicleRecord>>("inFile");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("typed") << "OK" << true << std::optional(CarA) << false;
        // The test types CarA before pressing any of the answers, so this row also shows that text
        // left in the fields stays out of the file when the data is skipped.
        QTest::newRow("skipped") << "Salvar sem dados" << true << std::optional<VehicleRecord>()
                                 << false;
        // With no file saved, the inFile value of this row is not compared.
        QTest::newRow("cancelled") << "Cancelar" << false << std::optional<VehicleRecord>() << true;
    }

    void theFirstSaveWithoutACarAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        QFETCH(std::optional<VehicleRecord>, inFile);
        QFETCH(bool, asksAgain);
        windows->connectAndRead();
        std::vector<ModalScript::Step> steps{
            {[] { return openVehicleDialog() != nullptr; },
             [answer] {
                 type(*openVehicleDialog(), CarA);
                 button(*openVehicleDialog(), answer)->click();
             }},
        };
        // Only an answer that saves leads on to the file dialog. After Cancelar this step would
        // wait in vain and the script would not finish.
        if (saved)
            steps.push_back(choosingFile(file("carro.zelvo")));
        {
            // The enclosing block ends this script before the next one is made, so the two never
            // wait for dialogs at the same time.
            ModalScript script(std::move(steps));
            mainWindow().menu().saveSettings->trigger();
            QVERIFY(script.finished());
        }
        // The folders are new for each row, so after Cancelar there is no such file and the
        // content is empty.
        const std::optional<SettingsFileContent> content = contentOf(file("carro.zelvo"));
        QCOMPARE(content.has_value(), saved);
        if (saved)
            QCOMPARE(content->vehicle, inFile);

        // The next Salvar: straight to the file dialog, or the question again.
        bool asked = false;
        // Waits for any modal window, because which one comes is the very thing tested. Rejecting
        // it works for both kinds and lets the trigger return.
        ModalScript again({{[] { return QApplication::activeModalWidget() != nullptr; },
                            [&] {
                                asked = openVehicleDialog() != nullptr;
                                qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                            }}});
        mainWindow().menu().saveSettings->trigger();
        QVERIFY(again.finished());
        QCOMPARE(asked, asksAgain);
        session().stopLiveReadout();
    }

    // A Ler's backup names the car only when it was confirmed on this connection; the last
    // car's record never moves to another module.
    void aBackupNamesOnlyTheCarConfirmedOnThisConnection()
    {
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        // Confirmed after connecting and before the Ler: the Ler makes the backup, so the car has
        // to be known on this connection by then.
        confirmVehicle(CarA);
        main().ler->click();
        QCOMPARE(newestBackup()->vehicle, std::optional(CarA));
        QCOMPARE(document().vehicle(), std::optional(CarA));

        // Another module (another simulator): its backup names no car, and after its Ler
        // neither does the window.
        sim::SimulatedDevice carB(unpacedSimulator());
        sim::SettingsBlock other = device().settings();
        // Flipping one bit guarantees that this block differs from the first module's, so
        // comparing the newest backup with it proves which module was read.
        other[settings::StartInjection] ^= 0x10;
        carB.setSettings(other);
        carB.start();
        {
            BoxDriver boxes;
            windows->connectTo(QString::fromStdString(carB.portName()));
        }
        // The two records part here: vehicle() goes with the settings shown, moduleVehicle() with
        // the module now connected. The Ler below brings them together again.
        QCOMPARE(document().vehicle(), std::optional(CarA)); // the settings shown are still A's
        QCOMPARE(document().moduleVehicle(), std::nullopt);
        main().ler->click();
        // One backup from each Ler. Checked first, so that the newest one below can't be the first
        // car's.
        QCOMPARE(backups().backups().size(), 2);
        QCOMPARE(newestBackup()->settings, other);
        QCOMPARE(newestBackup()->vehicle, std::nullopt);
        QCOMPARE(document().vehicle(), std::nullopt);
        session().stopLiveReadout();
        carB.stop();
    }

    // The window after a Ler, against files saved from it with some values changed: a row
    // for each value that differs, nothing loaded unless Abrir is pressed there.
    void comparingShowsWhatDiffersAndLoadsNothing_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("rows");
        // The window's value comes before the file's: 1000 is what was read, 1200 what was typed
        // before saving.
        const QStringList differing{
            "Tempo Injec.|ms|1000|1200",
            "Injeção Extra|%|" + decimal("9.375") + "|" + decimal("6.25"),
            "Aceleração Rápida||desligado|ligado",
        };
        QTest::newRow("two fields and a switch") << true << false << differing;
        QTest::newRow("then Abrir") << true << true << differing;
        QTest::newRow("an identical file") << false << false << QStringList();
    }

    void comparingShowsWhatDiffersAndLoadsNothing()
    {
        QFETCH(bool, changed);
        QFETCH(bool, open);
        QFETCH(QStringList, rows);
        windows->connectAndRead();
        // The changes are typed, saved and then undone, so that they exist only in the file. The
        // switch is clicked twice, on for the file and off again for the window.
        if (changed) {
            main().tempo_partida->setText("1200");
            main().injecao_extra->setText(decimal("6.25"));
            main().acel_rapida_en->click();
        }
        mainWindow().saveSettingsFile(file("a.zelvo"));
        if (changed) {
            main().tempo_partida->setText("1000");
            main().injecao_extra->setText(decimal("9.375"));
            main().acel_rapida_en->click();
        }
        QStringList shown;
        QString summary;
        ModalScript script({{[] { return openDialog<ComparisonDialog>() != nullptr; },
                             [&] {
                                 auto* dialog = openDialog<ComparisonDialog>();
                                 shown = rowsOf(dialog->table());
                                 summary = dialog->summary().text();
                                 // Either branch closes the table, without which
                                 // compareSettingsFile would not return.
                                 if (open)
                                     dialog->findChild<QPushButton*>("abrir")->click();
                                 else
                                     dialog->reject();
                             }}});
        mainWindow().compareSettingsFile(file("a.zelvo"));
        QVERIFY(script.finished());
        QCOMPARE(shown, rows);
        QCOMPARE(summary.contains("iguais"), rows.isEmpty());
        QCOMPARE(main().tempo_partida->text(), open ? QStringLiteral("1200") : "1000");
        // Can compare with open directly because the one row that opens the file also has the
        // switch turned on in it.
        QCOMPARE(main().acel_rapida_en->isChecked(), open);
        session().stopLiveReadout();
    }

    // A file Abrir refuses is refused alike, with the same message, and no table is shown.
    void comparingRefusesWhatAbrirRefuses()
    {
        windows->connectAndRead();
        QFile bad(file("ruim.zelvo"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Well-formed JSON with the expected format name, so the refusal is about a value out of
        // range, as the text checked at the end confirms, and not about parsing.
        bad.write(R"({"format":"zelvo-settings","formatVersion":1,)"
                  R"("settings":"0F5A102856AC0C22384E647AC404185B5B83FA0000061703EE"})");
        // Closing flushes the text to disk before the window reads the file.
        bad.close();
        // Copied out of the block, whose BoxDriver must be gone before the second one starts
        // collecting the boxes of the comparison.
        QList<SeenBox> opening;
        {
            BoxDriver boxes;
            mainWindow().openSettingsFile(file("ruim.zelvo"));
            opening = boxes.seen;
        }
        BoxDriver comparing;
        // This script is expected not to finish. Its step is there for the failing case: a table
        // that did open would be closed, and the test would fail instead of hanging.
        ModalScript noTable({{[] { return openDialog<ComparisonDialog>() != nullptr; },
                              [] { openDialog<ComparisonDialog>()->reject(); }}});
        mainWindow().compareSettingsFile(file("ruim.zelvo"));
        QVERIFY(!noTable.finished());
        QCOMPARE(comparing.seen.size(), 1);
        QCOMPARE(describeBoxes(comparing.seen), describeBoxes(opening));
        QVERIFY(comparing.seen[0].text.contains("está fora da faixa"));
        session().stopLiveReadout();
    }

    // Backups… lists the backups by car from their names, newest first; Comparar compares the
    // one chosen with the window.
    void backupsAreGroupedByCarAndCompared()
    {
        windows->connectAndRead();
        // Removed so that the groups listed below hold only the four backups stored here.
        for (const QString& name : backups().backups()) // the Ler's, of today
            QVERIFY(QFile::remove(backups().folder() + u'/' + name));
        SettingsFileContent read;
        read.settings = document().block();
        read.firmware = QStringLiteral("2.7");
        // A fixed start makes the file names predictable, as they carry the time: 30 minutes later
        // gives 2026-12-16_09-30-00.
        const QDateTime start(QDate(2026, 12, 16), QTime(9, 0));
        BackupStore store = backups();
        const struct {
            int minutes;
            const char* plate;
        } reads[] = {{0, "ABC1D23"}, {10, "XYZ9876"}, {20, nullptr}, {30, "ABC1D23"}};
        for (const auto& r : reads) {
            read.savedAt = start.addSecs(r.minutes * 60);
            // No plate means no record at all, not a record with an empty plate; the dialog lists
            // such a backup under "Sem placa".
            read.vehicle =
                r.plate ? std::optional(VehicleRecord{r.plate, {}, {}, {}}) : std::nullopt;
            // The flips add up over the loop: the first and third backups differ from the window
            // in this bit, the second and fourth equal it. Each therefore differs from the one
            // stored just before, and comparing the first one gives exactly one row.
            read.settings[settings::StartInjection] ^= 1; // each one a backup of its own
            QCOMPARE(store.store(read, u'.').kind, BackupStore::Outcome::Kind::Written);
        }
        QStringList groups;
        QStringList rows;
        ModalScript script({
            {[] { return openDialog<BackupsDialog>() != nullptr; },
             [&] {
                 auto* dialog = openDialog<BackupsDialog>();
                 const QTreeWidget& tree = dialog->tree();
                 for (int i = 0; i < tree.topLevelItemCount(); ++i) {
                     const QTreeWidgetItem* car = tree.topLevelItem(i);
                     QStringList names;
                     // The first 16 characters of an entry are the date and time down to the
                     // minute, such as 2026-12-16_09-30.
                     for (int j = 0; j < car->childCount(); ++j)
                         names << car->child(j)->text(0).left(16);
                     groups << car->text(0) + ": " + names.join(u' ');
                 }
                 dialog->select("2026-12-16_09-00-00_ABC1D23_v2.7.zelvo");
                 // Opens the comparison from within this step; the next step takes over once that
                 // dialog is the active one.
                 dialog->findChild<QPushButton*>("comparar")->click();
             }},
            {[] { return openDialog<ComparisonDialog>() != nullptr; },
             [&] {
                 rows = rowsOf(openDialog<ComparisonDialog>()->table());
                 openDialog<ComparisonDialog>()->reject();
             }},
        });
        mainWindow().menu().backups->trigger();
        QVERIFY(script.finished());
        // The backups were stored oldest first, so 09-30 ahead of 09-00 shows that the dialog does
        // the reordering.
        QCOMPARE(groups, (QStringList{
                             "ABC1D23 (2): 2026-12-16_09-30 2026-12-16_09-00",
                             "Sem placa (1): 2026-12-16_09-20",
                             "XYZ9876 (1): 2026-12-16_09-10",
                         }));
        QCOMPARE(rows.size(), 1); // the first backup's injection time against the window's
        QVERIFY2(rows[0].startsWith("Tempo Injec.|ms|"), qPrintable(rows[0]));
        session().stopLiveReadout();
    }

    // The car follows the file that is opened, including a file that names none. That one is
    // opened first, to empty the window's record; otherwise the last check would pass on the CarA
    // typed at the start.
    void aSavedFileCarriesTheCarAndOpeningOneTakesIts()
    {
        windows->connectAndRead();
        confirmVehicle(CarA);
        mainWindow().saveSettingsFile(file("a.zelvo"));
        QCOMPARE(contentOf(file("a.zelvo"))->vehicle, std::optional(CarA));

        SettingsFileContent noCar = *contentOf(file("a.zelvo"));
        noCar.vehicle.reset();
        // nullopt is the result of a successful save here, not of a missing record.
        QCOMPARE(saveSettingsFile(file("sem-carro.zelvo"), noCar, u'.'), std::nullopt);
        mainWindow().openSettingsFile(file("sem-carro.zelvo"));
        QCOMPARE(document().vehicle(), std::nullopt);
        mainWindow().openSettingsFile(file("a.zelvo"));
        QCOMPARE(document().vehicle(), std::optional(CarA));
        session().stopLiveReadout();
    }
};

// The Q_OBJECT class is defined in this .cpp, so the generated moc code has to be included after
// it, at the end.
int main(int argc, char** argv)
{
    return runShellTest<VehicleTest>(argc, argv);
}

#include "tst_vehicle.moc"
