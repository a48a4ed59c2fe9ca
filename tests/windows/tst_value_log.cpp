// The value log against the simulator: its rows against the device's RAM, each row on disk as
// soon as it is read, stop and restart from the menu, and a disk that refuses to take it.

#include "FileSizeLimit.h"
#include "ModalScript.h"
#include "ReadOnlyFolder.h"
#include "WindowsTest.h"

#include "DeviceCommands.h"
#include "LiveDataMap.h"
#include "NumberText.h"
#include "StatusLine.h"
#include "ValueLog.h"
#include "ValueLogFormat.h"

#include <QAction>
#include <QFileDialog>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Records the readout of a simulated device to CSV files and reads them back from disk with a
// reader of its own. A test moves the simulated clock, triggers a read, and compares the new rows
// with the bytes then in the device's RAM. Logs are started and stopped with Ctrl+R or straight
// through the log tools, and the failure tests check that a refusal or a full disk gives one
// message and leaves the files as they should be. Separators and decimals depend on the locale, so
// expected texts are built for the one in use.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Text ending in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "". A last line without its break stays in the list. Even an empty file yields one
    // piece, so back() is valid.
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The hex of the ten RAM bytes from address on, and what the readout shows of them.
struct RamWindow {
    QString hex;
    // In the order of the file's fields 3 to 8, which are compared with this list as a whole.
    QStringList values; // correction, temperature, MAP, lambda, RPM at factor 1, injection
};

// Takes a copy of the bytes as they are now; call it before the clock moves on, since the RAM
// changes with device time. At least ten bytes must follow from address.
RamWindow ramWindow(const sim::Ram& ram, std::uint16_t address)
{
    LiveWindowBytes bytes;
    std::copy_n(ram.begin() + address, bytes.size(), bytes.begin());
    // The periodic window alone carries engine speed and injection time. For the other one those
    // two texts stay empty, as do their columns in the file.
    const bool at67 = address == exchange::LiveWindowPeriodic;
    const SensorTexts sensors = readSensors(at67 ? LiveWindow::At67 : LiveWindow::At72, bytes);
    return {QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex(),
            {sensors.correction, sensors.temperature, sensors.map, sensors.lambda,
             at67 ? readEngineSpeed(bytes, 1) : QString(),
             at67 ? readInjectionTime(bytes) : QString()}};
}

// The form a log takes in this run's locale, and what goes between its columns and in its
// decimals.
ValueLogForm formHere()
{
    return valueLogFormFor(userDecimalPoint());
}

// With decimal commas the columns are parted by semicolons, as a comma could not do both jobs.
QChar columnsHere()
{
    return formHere() == ValueLogForm::CommaDecimals ? u';' : u',';
}

QChar decimalsHere()
{
    return formHere() == ValueLogForm::CommaDecimals ? u',' : u'.';
}

} // namespace

// The folder is a member and outlives the single test, so files from one test or data row are
// still there in the next. Tests use different file names or remove what is left over.
class ValueLogTest : public WindowsTest {
    Q_OBJECT

    QTemporaryDir folder;

    ValueLog& log() { return windows->valueLogTools().log(); }
    QAction* logAction() { return mainWindow().menu().logValues; }
    QString statusNote() { return mainWindow().statusLine().logNote(); }

    // Device time moved to t, then until a periodic read has been logged at it.
    void tickAt(std::chrono::milliseconds t)
    {
        // The simulated clock stands still until it is set, so the row's stamp and the RAM both
        // belong to t.
        clock.set(t);
        const qint64 before = log().rows();
        QVERIFY(windows->tickReadout());
        // More than one row may be logged per tick, which is why the tests compare with
        // log().rows() and not with fixed counts.
        QVERIFY(log().rows() >= before + 1);
    }

    // Ctrl+R in the main window, as the user presses it there.
    void pressCtrlR()
    {
        // A key shortcut works only in the active window, so the window is activated and waited
        // for before the key is sent.
        mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
        QTest::keyClick(&mainWindow(), Qt::Key_R, Qt::ControlModifier);
    }

    // Presses Ctrl+R and picks path in the file dialog.
    void startFromTheMenu(const QString& path)
    {
        // Set up before the key press: the file dialog is modal, and the press does not return
        // until it has closed.
        const ModalScript pick({pickInFileDialog(path)});
        pressCtrlR();
        QVERIFY(pick.finished());
    }

private Q_SLOTS:
    void init()
    {
        // Set before the windows exist. A log started in a test therefore counts its seconds from
        // 5 s unless the test moves the clock first.
        clock.set(5s);
        setUpWindows();
        BoxDriver boxes;
        windows->connectTo(windows->port());
    }

    void cleanup() { tearDownWindows(); }

    void rowsHoldTheRamBytesAndTheirValues_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("decimals");
        QTest::newRow("C") << QLocale::c() << ","
                           << ".";
        QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << ";"
                               << ",";
    }

    // Ler's read at 72, then the periodic reads at 67, at three moments of the warm-up; the
    // columns and decimals as the user's spreadsheet takes them.
    void rowsHoldTheRamBytesAndTheirValues()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, columns);
        QFETCH(QString, decimals);
        // Must come before the log starts, since the form of the file follows the locale. The
        // default locale is global to the process, and the guard puts it back even when a failed
        // check leaves the test early.
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        const QString name = QStringLiteral("rows-%1.csv").arg(QTest::currentDataTag());
        const QString path = folder.filePath(name);
        startFromTheMenu(path);
        QVERIFY(log().recording());
        QVERIFY(logAction()->isChecked());
        clock.set(6s);
        {
            BoxDriver boxes;
            main().ler->click();
        }
        QCOMPARE(log().rows(), 1);
        // Each window is copied right after its read, with the clock still at that time; taken
        // later, the RAM would hold other bytes.
        std::vector<std::pair<std::chrono::milliseconds, RamWindow>> expected{
            {6s, ramWindow(device().ram(), exchange::LiveWindowSensors)}};
        for (const auto t : {7s, 65s, 600s}) {
            tickAt(t);
            expected.emplace_back(t, ramWindow(device().ram(), exchange::LiveWindowPeriodic));
        }
        // If the values never changed, rows repeating an old reading would pass unnoticed.
        QVERIFY(expected[1].second.values != expected[3].second.values); // the engine warmed

        const QStringList lines = linesOf(path);
        QCOMPARE(lines.front(), QStringLiteral("hora,segundos,endereco,correcao_pct,"
                                               "temperatura_c,map_v,lambda_mv,rpm,injecao_ms,"
                                               "fator_rpm,bytes_hex")
                                    .replace(u',', columns));
        for (const auto& [t, window] : expected) {
            const QDateTime time = WallEpoch.addMSecs(t.count());
            const QString stamp = time.toString(Qt::ISODateWithMs);
            // The first row logged at t.
            const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
                return line.startsWith(stamp);
            });
            QVERIFY2(row != lines.end(), qPrintable(stamp));
            const QStringList fields = row->split(columns);
            QCOMPARE(fields.size(), 11);
            // The first 23 characters are date and time down to the milliseconds, such as
            // 2000-01-01T00:00:06.000; the file adds the offset from UTC.
            QCOMPARE(fields[0], QStringLiteral("%1-03:00").arg(stamp.left(23)));
            // Seconds since the log was started at 5 s: the row at 65 s shows 60.000, or 60,000
            // with decimal commas.
            QCOMPARE(
                fields[1],
                QString::number(double(t.count() - 5000) / 1000, 'f', 3).replace(u'.', decimals));
            // The row at 6 s is the one Ler's click read.
            const bool at67 = t != 6s;
            QCOMPARE(fields[2], at67 ? QStringLiteral("67") : QStringLiteral("72"));
            // The list is copied first because replaceInStrings changes the strings in place.
            QCOMPARE(fields.mid(3, 6), QStringList(window.values).replaceInStrings(".", decimals));
            QCOMPARE(fields[9], at67 ? QStringLiteral("1") : QString());
            QCOMPARE(fields[10], window.hex);
        }
        QCOMPARE(statusNote(),
                 QStringLiteral("Registro: %1 · %2 linhas").arg(name).arg(log().rows()));
    }

    // Read back by another reader after every row: nothing waits in a buffer.
    void everyRowIsOnDiskWhenItIsRead()
    {
        const QString path = folder.filePath(QStringLiteral("flush.csv"));
        // Started before connecting, so that the rows of the first read are caught as well.
        QVERIFY(windows->valueLogTools().startLog(path));
        QStringList onDisk;
        // Runs at the moment a row is reported and opens the file afresh. A row still waiting in a
        // buffer would be missing, and the line before it would be taken instead.
        connect(&log(), &ValueLog::rowWritten, this, [&] { onDisk << linesOf(path).last(); });
        windows->connectAndRead();
        for (const auto t : {6s, 7s, 8s})
            tickAt(t);
        QCOMPARE(onDisk.size(), log().rows());
        // Without the header, the lines seen one at a time must be the whole file, in order.
        QCOMPARE(onDisk, linesOf(path).mid(1));
    }

    void stopAndRestart()
    {
        const QString first = folder.filePath(QStringLiteral("first.csv"));
        const QString second = folder.filePath(QStringLiteral("second.csv"));
        QVERIFY(windows->valueLogTools().startLog(first));
        windows->connectAndRead();
        tickAt(6s);

        // While a log is running, Ctrl+R ends it and opens no dialog, so no script is needed here.
        pressCtrlR(); // stops
        QVERIFY(!log().recording());
        QVERIFY(!logAction()->isChecked());
        QCOMPARE(statusNote(), QString());
        const QStringList stopped = linesOf(first);
        QCOMPARE(stopped.size(), 1 + log().rows());
        // Frames are counted to show that the readout keeps asking the device while no log is
        // running.
        const qint64 framesBefore = qint64(windows->framesSent());
        clock.set(7s);
        QVERIFY(windows->tickReadout());
        QVERIFY(qint64(windows->framesSent()) > framesBefore);
        QCOMPARE(linesOf(first), stopped);

        startFromTheMenu(second);
        QVERIFY(log().recording());
        QCOMPARE(log().rows(), 0);
        tickAt(9s);
        const QStringList lines = linesOf(second);
        QCOMPARE(lines.size(), 1 + log().rows());
        // The second log was started at 7 s and this row read at 9 s; counted from the first log's
        // start it would show 4.000.
        QCOMPARE(lines.last().section(columnsHere(), 1, 1),
                 QStringLiteral("2.000").replace(u'.', decimalsHere())); // counted anew
        QCOMPARE(linesOf(first), stopped);
    }

    void aReadOnlyFolderRefusesTheLog()
    {
        const ReadOnlyFolder readOnly;
        BoxDriver boxes;
        const QString path = readOnly.filePath(QStringLiteral("log.csv"));
        QVERIFY(!windows->valueLogTools().startLog(path));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Falha"));
        // Only the beginning is compared, as the reason that follows comes from the system.
        QVERIFY2(boxes.seen[0].text.startsWith(
                     QStringLiteral("Erro ao criar o registro \"%1\"").arg(path)),
                 qPrintable(boxes.seen[0].text));
        QVERIFY(!log().recording());
        QVERIFY(!logAction()->isChecked());
        QCOMPARE(statusNote(), QString());
        QVERIFY(!QFile::exists(path));
    }

    void aDiskThatFillsUpEndsTheLogAndKeepsItsRows()
    {
        const QString path = folder.filePath(QStringLiteral("full.csv"));
        QVERIFY(windows->valueLogTools().startLog(path));
        BoxDriver boxes;
        {
            const FileSizeLimit limit(600); // the header and a few rows
            main().ler->click();
            // The bound of 50 ends the loop even if the log never stops; the check after it then
            // fails.
            for (int tick = 0; tick < 50 && log().recording(); ++tick)
                QVERIFY(windows->tickReadout());
            QVERIFY(!log().recording());
        }
        // The failure is told from the event loop, after the write that failed.
        QTRY_VERIFY(!boxes.seen.empty());
        // However many reads came after the failed write, the user is told once.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Falha"));
        QVERIFY2(boxes.seen[0].text.startsWith(
                     QStringLiteral("Erro ao gravar o registro \"%1\":\n%2\n")
                         .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG)))),
                 qPrintable(boxes.seen[0].text));
        const QStringList lines = linesOf(path);
        QVERIFY(log().rows() >= 2);
        // Part of a row left at the end would count as one line too many here.
        QCOMPARE(lines.size(), 1 + log().rows()); // whole rows only, none cut
        // Eleven columns have ten separators between them.
        for (const QString& line : lines.mid(1))
            QCOMPARE(line.count(columnsHere()), 10);
        QCOMPARE(statusNote(), QString());
        QVERIFY(!logAction()->isChecked());
        QVERIFY(readoutRunning()); // the readout goes on
    }

    // Refused before anything is opened or created, directly or through symbolic links.
    void aFifoOrDeviceIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkTo"); // empty: name itself is the entry
        QTest::addColumn<QString>("reason");
        const QString noFile = QStringLiteral("(é uma pasta, um pipe ou um dispositivo)");
        QTest::newRow("device") << "/dev/null" << QString() << "Não é um arquivo comum " + noFile;
        QTest::newRow("fifo") << "fifo" << QString() << "Não é um arquivo comum " + noFile;
        QTest::newRow("link to a device")
            << "null.csv"
            << "/dev/null"
            << "É um link simbólico para \"/dev/null\", que não é um arquivo comum " + noFile;
        // The braces stand for the temporary folder, whose path is put in when the row runs. The
        // message names the link's target by its full path although the link itself is relative.
        QTest::newRow("link to a fifo")
            << "fifo.csv"
            << "fifo"
            << "É um link simbólico para \"{}/fifo\", que não é um arquivo comum " + noFile;
        // The name the link points to must not be created either, which the comparison of the
        // folder's entries shows.
        QTest::newRow("link to nothing")
            << "nada.csv"
            << "sumiu.csv" << QStringLiteral("É um link simbólico para um arquivo que não existe");
    }

    void aFifoOrDeviceIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, linkTo);
        QFETCH(QString, reason);
        const QString fifo = folder.filePath(QStringLiteral("fifo"));
        // Every data row makes the fifo anew, and mkfifo fails where the name already exists.
        QFile::remove(fifo);
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString path = name.startsWith(u'/') ? name : folder.filePath(name);
        if (!linkTo.isEmpty()) {
            // QFile::link does not replace an existing entry.
            QFile::remove(path);
            QVERIFY(QFile::link(linkTo, path));
        }
        // Fifos and links to nothing are listed only with QDir::System. The same list is taken
        // after the refusal, so a file created or removed on the way would show.
        const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System);

        BoxDriver boxes;
        QVERIFY(!windows->valueLogTools().startLog(path));
        QCOMPARE(describeBoxes(boxes.seen),
                 QStringList{QStringLiteral("Falha: Erro ao criar o registro \"%1\":\n%2 [OK]")
                                 .arg(path, QString(reason).replace("{}", folder.path()))});
        QVERIFY(!log().recording());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System), entries);
        struct stat status {};
        // lstat looks at the entry itself without opening it, as opening a fifo can block. It must
        // still be a fifo and not a regular file put in its place.
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &status) == 0 &&
                S_ISFIFO(status.st_mode));
        // symLinkTarget gives an absolute path, so the relative targets are completed with the
        // folder; "/dev/null" is absolute already and stays as it is.
        if (!linkTo.isEmpty())
            QCOMPARE(QFileInfo(path).symLinkTarget(), QFileInfo(folder.path(), linkTo).filePath());
    }

    void aLinkToARegularFileIsWrittenThroughAndKept()
    {
        const QString target = folder.filePath(QStringLiteral("alvo.csv"));
        const QString link = folder.filePath(QStringLiteral("atalho.csv"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older log, longer than the header that replaces it\n");
        }
        // The link holds a bare file name, which is resolved against the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("alvo.csv"), link));
        QVERIFY(windows->valueLogTools().startLog(link));
        windows->valueLogTools().stopLog();
        // The link must still be a link to the same file, not replaced by a regular file of its
        // name.
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        // No read happens between start and stop, so the header is all that the target holds.
        QCOMPARE(linesOf(target), QStringList{valueLogHeader(formHere())});
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ValueLogTest>(argc, argv);
}

#include "tst_value_log.moc"
