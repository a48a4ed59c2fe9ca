// The automatic backups: one file a read, named by time and firmware, none for a read equal to
// the newest, in the order of the reads.

#include "BackupStore.h"
#include "SettingsFileIo.h"
#include "SettingsFileSamples.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

using Kind = BackupStore::Outcome::Kind;

class Backups : public testing::Test {
protected:
    QString folder() const { return scratch_.filePath("backups"); }

    SettingsFileContent readAt(int minutes, SettingsBytes settings = acceptedSettings()) const
    {
        SettingsFileContent content = sampleContent();
        content.settings = settings;
        content.savedAt = content.savedAt.addSecs(minutes * 60);
        return content;
    }

    QTemporaryDir scratch_;
    BackupStore store_{folder()};
};

TEST_F(Backups, TheFirstReadIsStoredInAFolderOfItsOwn)
{
    const BackupStore::Outcome outcome = store_.store(sampleContent(), u'.');
    EXPECT_EQ(outcome.kind, Kind::Written);
    EXPECT_EQ(outcome.detail, "2026-12-16_10-22-01_v2.7.zelvo");
    EXPECT_EQ(store_.backups(), QStringList{outcome.detail});

    const SettingsFileReading reading = loadSettingsFile(QDir(folder()).filePath(outcome.detail));
    ASSERT_TRUE(std::holds_alternative<SettingsFileContent>(reading));
    const auto& stored = std::get<SettingsFileContent>(reading);
    EXPECT_EQ(stored.settings, acceptedSettings());
    EXPECT_EQ(stored.firmware, "2.7");
    EXPECT_EQ(stored.port, "ttyUSB0");
}

TEST_F(Backups, OnlyWhatDiffersFromTheNewest)
{
    SettingsBytes edited = acceptedSettings();
    edited[settings::CorrectionLimit] = 20;
    SettingsFileContent otherFirmware = readAt(4);
    otherFirmware.firmware = QStringLiteral("2.8");
    SettingsFileContent otherPort = readAt(5, edited);
    otherPort.port = QStringLiteral("ttyACM0");

    const struct {
        SettingsFileContent read;
        Kind kind;
        const char* detail;
    } steps[] = {
        {readAt(0), Kind::Written, "2026-12-16_10-22-01_v2.7.zelvo"},
        {readAt(1), Kind::SameAsNewest, "2026-12-16_10-22-01_v2.7.zelvo"},
        {readAt(2, edited), Kind::Written, "2026-12-16_10-24-01_v2.7.zelvo"},
        // Compared with the newest only: back to the first settings is a new backup.
        {readAt(3), Kind::Written, "2026-12-16_10-25-01_v2.7.zelvo"},
        {otherFirmware, Kind::Written, "2026-12-16_10-26-01_v2.8.zelvo"},
        {readAt(5, edited), Kind::Written, "2026-12-16_10-27-01_v2.7.zelvo"},
        // The port is no part of what a device holds.
        {otherPort, Kind::SameAsNewest, "2026-12-16_10-27-01_v2.7.zelvo"},
    };
    for (const auto& step : steps) {
        const BackupStore::Outcome outcome = store_.store(step.read, u'.');
        EXPECT_EQ(outcome.kind, step.kind) << step.detail;
        EXPECT_EQ(outcome.detail, step.detail);
    }
    EXPECT_EQ(store_.backups().size(), 5);
}

// The store knows its newest backup between reads; what happens to the folder meanwhile counts.
TEST_F(Backups, TheNewestDeletedOrChangedByHandIsNotComparedWith)
{
    SettingsBytes edited = acceptedSettings();
    edited[settings::CorrectionLimit] = 20;
    ASSERT_EQ(store_.store(readAt(0), u'.').kind, Kind::Written);
    const BackupStore::Outcome second = store_.store(readAt(1, edited), u'.');
    ASSERT_EQ(second.kind, Kind::Written);
    ASSERT_TRUE(QFile::remove(QDir(folder()).filePath(second.detail)));

    // The first is the newest again: its settings add none, the edited ones are stored anew.
    const BackupStore::Outcome same = store_.store(readAt(2), u'.');
    EXPECT_EQ(same.kind, Kind::SameAsNewest);
    EXPECT_EQ(same.detail, "2026-12-16_10-22-01_v2.7.zelvo");
    const BackupStore::Outcome again = store_.store(readAt(3, edited), u'.');
    EXPECT_EQ(again.kind, Kind::Written);
    EXPECT_EQ(again.detail, "2026-12-16_10-25-01_v2.7.zelvo");

    // The newest overwritten with other settings: the same read is stored again.
    SettingsFileContent other = readAt(3);
    ASSERT_EQ(saveSettingsFile(QDir(folder()).filePath(again.detail), other, u'.'), std::nullopt);
    EXPECT_EQ(store_.store(readAt(4, edited), u'.').kind, Kind::Written);

    // A store made anew, as at the next start, finds the newest in the folder.
    BackupStore restarted(folder());
    EXPECT_EQ(restarted.store(readAt(5, edited), u'.').kind, Kind::SameAsNewest);
}

#ifndef Q_OS_WIN
TEST_F(Backups, ABackupAnotherStoreWroteMeanwhileIsTheNewest)
{
    SettingsBytes edited = acceptedSettings();
    edited[settings::CorrectionLimit] = 20;
    ASSERT_EQ(store_.store(readAt(0), u'.').kind, Kind::Written);
    BackupStore another(folder()); // the tool started twice
    ASSERT_EQ(another.store(readAt(1, edited), u'.').kind, Kind::Written);
    // File times move in steps of a few milliseconds; between two reads a person makes, the
    // folder's time has moved on.
    const timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder()).constData(), times, 0), 0);

    const BackupStore::Outcome outcome = store_.store(readAt(2, edited), u'.');
    EXPECT_EQ(outcome.kind, Kind::SameAsNewest);
    EXPECT_EQ(outcome.detail, "2026-12-16_10-23-01_v2.7.zelvo");
}
#endif

TEST_F(Backups, ValuesTheFieldsWouldRefuseAreKeptAndCompared)
{
    const SettingsFileContent zeroed = readAt(0, SettingsBytes{});
    EXPECT_EQ(store_.store(zeroed, u'.').kind, Kind::Written);
    EXPECT_EQ(store_.store(readAt(1, SettingsBytes{}), u'.').kind, Kind::SameAsNewest);
}

TEST_F(Backups, NamedInTheOrderOfTheReads)
{
    SettingsBytes settings = acceptedSettings();
    QStringList written;
    // Twelve different reads within one second, then one a day later.
    for (int i = 0; i < 12; ++i) {
        settings[settings::StartMixture] = static_cast<std::uint8_t>(10 + i);
        written.append(store_.store(readAt(0, settings), u'.').detail);
    }
    settings[settings::StartMixture] = 30;
    written.append(store_.store(readAt(24 * 60, settings), u'.').detail);

    EXPECT_EQ(written[1], "2026-12-16_10-22-01_v2.7_2.zelvo");
    EXPECT_EQ(written[11], "2026-12-16_10-22-01_v2.7_12.zelvo");
    EXPECT_EQ(written[12], "2026-12-17_10-22-01_v2.7.zelvo");
    EXPECT_EQ(store_.backups(), written);
}

TEST_F(Backups, NamesHoldNoPathFromTheDevice)
{
    SettingsFileContent content = sampleContent();
    content.port = QStringLiteral("/dev/ttyUSB0");
    content.firmware = QStringLiteral("../../2.7/x");
    EXPECT_EQ(store_.store(content, u'.').detail, "2026-12-16_10-22-01_v....2.7x.zelvo");
    content.firmware.reset();
    content.settings[settings::CorrectionLimit] = 20;
    EXPECT_EQ(store_.store(content, u'.').detail, "2026-12-16_10-22-01_sem-versao.zelvo");
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

TEST(BackupNames, ThePlateAsANameHoldsIt)
{
    const std::pair<const char*, const char*> plates[] = {
        {"ABC1D23", "ABC1D23"},
        {"abc-1234", "ABC-1234"},
        {"ÇÃÕ 1é2", "CAO1E2"},
        {"AB/CD\\EF:G", "ABCDEFG"},
        {"A.B.C", "ABC"},
        {"../..", ""},
        {"CON", ""},
        {"nul", ""},
        {"Com1", ""},
        {"LPT9", ""},
        {"CON.", ""},
        {"CONSERTO", "CONSERTO"},
        {"COM10", "COM10"},
        {"", ""},
        {"- -", ""},
        {"ABCDEFGHIJKLM", "ABCDEFGHIJ"},
        {"Ø汉字", ""},
        {"_v2.7_", "V27"},
    };
    for (const auto& [plate, part] : plates)
        EXPECT_EQ(BackupStore::platePart(QString::fromUtf8(plate)), part) << plate;
}

TEST_F(Backups, NamedWithThePlateOfTheCarConfirmed)
{
    SettingsFileContent content = sampleContent();
    content.vehicle = VehicleRecord{QStringLiteral("abc 1d23"), QStringLiteral("Gol"), {}, {}};
    EXPECT_EQ(store_.store(content, u'.').detail, "2026-12-16_10-22-01_ABC1D23_v2.7.zelvo");
    // The same settings of the same car in the same second: a counter after the firmware.
    content.settings[settings::CorrectionLimit] = 20;
    EXPECT_EQ(store_.store(content, u'.').detail, "2026-12-16_10-22-01_ABC1D23_v2.7_2.zelvo");
    // A plate that leaves nothing, or no plate: no part.
    content.vehicle->plate = QStringLiteral("CON");
    content.firmware.reset();
    EXPECT_EQ(store_.store(content, u'.').detail, "2026-12-16_10-22-01_sem-versao.zelvo");
    EXPECT_EQ(store_.backups().size(), 3);
}

// The settings of the newest backup, read again once the car is confirmed: a backup that names it.
TEST_F(Backups, TheSameSettingsOfACarNamedSinceAreStored)
{
    ASSERT_EQ(store_.store(readAt(0), u'.').kind, Kind::Written);
    SettingsFileContent named = readAt(1);
    named.vehicle = VehicleRecord{QStringLiteral("ABC1D23"), {}, {}, {}};
    EXPECT_EQ(store_.store(named, u'.').detail, "2026-12-16_10-23-01_ABC1D23_v2.7.zelvo");
    named.savedAt = named.savedAt.addSecs(60);
    EXPECT_EQ(store_.store(named, u'.').kind, Kind::SameAsNewest);
}

TEST_F(Backups, GroupedByCarFromTheirNamesNewestFirst)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Written by hand, so that only the names count: no file holds a car.
    const char* const names[] = {
        "2026-12-16_10-00-00_ABC1D23_v2.7.zelvo",   "2026-12-16_11-00-00_XYZ-9876_v2.8.zelvo",
        "2026-12-16_12-00-00_v2.7.zelvo",           "2026-12-16_12-00-00_v2.7_2.zelvo",
        "2026-12-16_13-00-00_ABC1D23_v2.7.zelvo",   "2026-12-16_13-00-00_ABC1D23_v2.7_2.zelvo",
        "2026-12-16_09-00-00_V27_sem-versao.zelvo", "2026-12-16_14-00-00_carro_v2.7.zelvo.bak",
    };
    for (const char* name : names) {
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<BackupStore::CarBackups> cars = store_.backupsByCar();
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_EQ(cars[0].plate, "ABC1D23");
    EXPECT_EQ(cars[0].names, (QStringList{"2026-12-16_13-00-00_ABC1D23_v2.7_2.zelvo",
                                          "2026-12-16_13-00-00_ABC1D23_v2.7.zelvo",
                                          "2026-12-16_10-00-00_ABC1D23_v2.7.zelvo"}));
    EXPECT_EQ(cars[1].plate, "");
    EXPECT_EQ(cars[1].names,
              (QStringList{"2026-12-16_12-00-00_v2.7_2.zelvo", "2026-12-16_12-00-00_v2.7.zelvo"}));
    EXPECT_EQ(cars[2].plate, "XYZ-9876");
    EXPECT_EQ(cars[3].plate, "V27");
    EXPECT_EQ(cars[3].names, QStringList{"2026-12-16_09-00-00_V27_sem-versao.zelvo"});
}

TEST_F(Backups, OtherFilesInTheFolderAreNoBackups)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const char* const foreign[] = {"carro.zelvo", "2026-12-16_10-22-01_v2.7.txt",
                                   "2099-01-01_00-00-00_v2.7.zelvo.bak"};
    for (const char* name : foreign) {
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(store_.backups().isEmpty());

    // The newest backup spoilt: the next read is stored.
    {
        QFile spoilt(QDir(folder()).filePath("2026-12-16_10-00-00_v2.7.zelvo"));
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
        spoilt.write("{");
    }
    EXPECT_EQ(store_.store(sampleContent(), u'.').kind, Kind::Written);
}

#ifndef Q_OS_WIN
TEST_F(Backups, ABackupCutShortIsAFailureAndLeavesNoFile)
{
    BackupStore::Outcome outcome;
    {
        const FileSizeLimit full(100);
        outcome = store_.store(sampleContent(), u'.');
    }
    EXPECT_EQ(outcome.kind, Kind::Failed);
    // The backup it could not write and the system's reason.
    EXPECT_EQ(outcome.detail, QStringLiteral("2026-12-16_10-22-01_v2.7.zelvo: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Nothing of it is taken for the newest backup.
    EXPECT_EQ(store_.store(sampleContent(), u'.').kind, Kind::Written);
}

TEST_F(Backups, NeverWrittenThroughALinkInTheFolder)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString elsewhere = scratch_.filePath("elsewhere.zelvo");
    const QString link = QDir(folder()).filePath("2026-12-16_10-22-01_v2.7.zelvo");
    ASSERT_TRUE(QFile::link(elsewhere, link));

    const BackupStore::Outcome outcome = store_.store(sampleContent(), u'.');
    EXPECT_EQ(outcome.kind, Kind::Written);
    EXPECT_EQ(outcome.detail, "2026-12-16_10-22-01_v2.7_2.zelvo");
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(QFile::symLinkTarget(link), elsewhere);
}
#endif

TEST_F(Backups, AFolderThatCannotBeMadeIsAFailure)
{
    {
        QFile inTheWay(folder());
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    const BackupStore::Outcome outcome = store_.store(sampleContent(), u'.');
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_TRUE(outcome.detail.contains(QDir::toNativeSeparators(folder())))
        << outcome.detail.toStdString();
}

} // namespace
