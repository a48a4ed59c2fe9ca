// Settings files on disk: saved whole and read back; anything but a regular file, a missing or
// oversized one refused without blocking; a failed save tells why.

#include "SettingsFileIo.h"
#include "SettingsFileSamples.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

namespace {

using Kind = SettingsFileProblem::Kind;

class SettingsFileOnDisk : public testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    void writeRaw(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsFileOnDisk, SavedWholeAndReadBack)
{
    const QString file = path("carro &lt;1&gt;.zelvo"); // markup, in a name valid everywhere
    writeRaw(file, "an older file, longer than the new one will be " + QByteArray(4000, 'x'));

    ASSERT_EQ(saveSettingsFile(file, sampleContent(), u','), std::nullopt);

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), writeSettingsFile(sampleContent(), u','));
    const SettingsFileReading reading = loadSettingsFile(file);
    ASSERT_TRUE(std::holds_alternative<SettingsFileContent>(reading));
    EXPECT_EQ(std::get<SettingsFileContent>(reading).settings, acceptedSettings());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"carro &lt;1&gt;.zelvo"});
}

TEST_F(SettingsFileOnDisk, AFailedSaveTellsWhy)
{
    const QString file = path("sem-pasta/carro.zelvo");
    const std::optional<QString> reason = saveSettingsFile(file, sampleContent(), u'.');
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    const QString message = saveFailureMessage(file, *reason);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message.toStdString();
    EXPECT_TRUE(message.contains(*reason)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("sem-pasta")));
}

#ifndef Q_OS_WIN
TEST_F(SettingsFileOnDisk, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    const QString file = path("carro.zelvo");
    const QByteArray old = "the file saved before, which must survive";
    // Nothing written at all, and a file cut short after its first bytes.
    for (const rlim_t room : {rlim_t{0}, rlim_t{100}}) {
        writeRaw(file, old);
        std::optional<QString> reason;
        {
            const FileSizeLimit full(room);
            reason = saveSettingsFile(file, sampleContent(), u',');
        }
        ASSERT_TRUE(reason.has_value()) << room;
        EXPECT_EQ(*reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << room;
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"carro.zelvo"});
    }
}
#endif

TEST_F(SettingsFileOnDisk, RefusedWithoutBlockingOrOpeningWhatIsNoFile)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("pasta.zelvo"));
    writeRaw(path("big.zelvo"), QByteArray(SettingsFileSizeLimit + 1, ' '));
    writeRaw(path("text.zelvo"), "Tempo Injec.: 1000 ms");

    struct Case {
        QString file;
        Kind kind;
    };
    std::vector<Case> cases = {
        {path("pasta.zelvo"), Kind::NotRegularFile},
        {path("missing.zelvo"), Kind::Unreadable},
        {path("big.zelvo"), Kind::TooLarge},
        {path("text.zelvo"), Kind::NotJson},
    };
#ifdef Q_OS_WIN
    // Device names and the device namespace: a serial port must not even be opened.
    for (const char* device : {"NUL", "COM5", "\\\\.\\pipe\\zelvo-none"})
        cases.push_back({QString::fromLatin1(device), Kind::NotRegularFile});
#else
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.zelvo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo.zelvo"), path("link-to-fifo.zelvo")));
    for (const QString& special :
         {path("fifo.zelvo"), path("link-to-fifo.zelvo"), QStringLiteral("/dev/null")})
        cases.push_back({special, Kind::NotRegularFile});
#endif
    for (const Case& c : cases) {
        const SettingsFileReading reading = loadSettingsFile(c.file);
        const auto* refused = std::get_if<SettingsFileProblem>(&reading);
        ASSERT_NE(refused, nullptr) << c.file.toStdString();
        EXPECT_EQ(refused->kind, c.kind) << c.file.toStdString();
        const QString message = openFailureMessage(c.file, *refused);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.file))) << message.toStdString();
        EXPECT_TRUE(message.contains(refused->reason)) << message.toStdString();
    }
}

} // namespace
