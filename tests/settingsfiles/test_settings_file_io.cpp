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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using Kind = SettingsFileProblem::Kind;

// Fixture that gives a test its own temporary directory, created before the body runs and removed
// with its contents when the fixture is destroyed. The tests list that whole directory to prove
// that no stray file is left, so helpers must create nothing in it that a test does not expect.
class SettingsFileOnDisk : public testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Opens with WriteOnly, which truncates, so an existing file is replaced by exactly these
    // bytes. They reach the disk when out is destroyed on return. The ASSERT leaves just this
    // helper when opening fails; the calling test carries on.
    void writeRaw(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir dir_;
};

#ifndef Q_OS_WIN
// The type bits of what name itself is, a link not followed; 0 when nothing.
mode_t entryType(const QString& name)
{
    // lstat rather than stat: a link put in place of a file, or a file in place of a link, shows
    // up as another type.
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// A Unix socket bound at name, as a program listening there leaves one.
bool makeSocket(const QString& name)
{
    // Zeroed first, so the copied name ends in a null byte without one being added.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(name);
    // >= and not > keeps one byte of sun_path for that null: with an array of 108 bytes, a name of
    // 107 fits and one of 108 is refused. A very long temporary directory therefore makes the
    // caller's assertion fail instead of overrunning the array.
    if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return false;
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the entry in the file system, and closing the descriptor does not remove it, so
    // the socket file stays for the test. If socket() failed, fd is -1, bind fails too and the
    // result is false.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
#endif

TEST_F(SettingsFileOnDisk, SavedWholeAndReadBack)
{
    const QString file = path("carro &lt;1&gt;.zelvo"); // markup, in a name valid everywhere
    // Were the file overwritten in place without being cut, a tail of x would remain and the
    // comparison of all its bytes below would fail.
    writeRaw(file, "an older file, longer than the new one will be " + QByteArray(4000, 'x'));

    // The same u',' goes to writeSettingsFile below, so the bytes on disk can be compared with
    // those made in memory.
    ASSERT_EQ(saveSettingsFile(file, sampleContent(), u','), std::nullopt);

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), writeSettingsFile(sampleContent(), u','));
    const SettingsFileReading reading = loadSettingsFile(file);
    // Asserted before std::get, which throws when the variant holds the problem instead.
    ASSERT_TRUE(std::holds_alternative<SettingsFileContent>(reading));
    EXPECT_EQ(std::get<SettingsFileContent>(reading).settings, acceptedSettings());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"carro &lt;1&gt;.zelvo"});
}

TEST_F(SettingsFileOnDisk, AFailedSaveTellsWhy)
{
    // The folder sem-pasta is not created, so the save has nowhere to write. The last check makes
    // sure the save did not create the folder either.
    const QString file = path("sem-pasta/carro.zelvo");
    const std::optional<QString> reason = saveSettingsFile(file, sampleContent(), u'.');
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    const QString message = saveFailureMessage(file, *reason);
    // The user's message must hold both the file, with the platform's separators, and the reason
    // exactly as the save returned it.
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
        // Written again for each limit, so the second round also starts from the old content.
        writeRaw(file, old);
        std::optional<QString> reason;
        {
            // The inner block destroys full before the checks and before the next round's
            // writeRaw, leaving just the save to run under it. reason is declared outside to
            // outlive the block.
            const FileSizeLimit full(room);
            reason = saveSettingsFile(file, sampleContent(), u',');
        }
        ASSERT_TRUE(reason.has_value()) << room;
        // EFBIG is the error a write gives at a file size limit. The expected text comes from
        // strerror, so the test holds in whatever language the system reports errors.
        EXPECT_EQ(*reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << room;
        // Hidden files are listed too, or a leftover temporary file whose name starts with a dot
        // would go unnoticed.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"carro.zelvo"});
    }
}
#endif

#ifndef Q_OS_WIN
// A save that writes a new file and renames it over the name would silently turn a pipe, a socket
// or a link into a regular file. Each case must be refused with its reason and leave the directory
// as it was.
TEST_F(SettingsFileOnDisk, NoSaveReplacesWhatIsNoRegularFile)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(makeSocket(path("socket")));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("pasta"));
    // The targets are relative, so they resolve from the directory that holds the link.
    // link-link-socket.zelvo takes two steps to reach the socket, and "nothing" is not created,
    // which leaves its link dangling.
    const std::pair<const char*, const char*> links[] = {
        {"link-fifo.zelvo", "fifo"},
        {"link-socket", "socket"},
        {"link-link-socket.zelvo", "link-socket"},
        {"link-pasta.zelvo", "pasta"},
        {"link-nothing.zelvo", "nothing"},
    };
    for (const auto& [link, target] : links)
        ASSERT_TRUE(QFile::link(QString::fromUtf8(target), path(link)));
    // QDir::System is needed for the pipe, the socket and the dangling link to be listed on Unix.
    // The list is taken before the saves and compared with a second one after them.
    const QStringList entries =
        QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

    const QString noFile = QStringLiteral("(é uma pasta, um pipe ou um dispositivo)");
    // The reason names the end of the chain, not the next step: link-link-socket.zelvo must report
    // path("socket"), not path("link-socket").
    const auto through = [&](const char* target) {
        return QStringLiteral("É um link simbólico para \"%1\", que não é um arquivo comum ")
                   .arg(path(target)) +
               noFile;
    };
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"fifo", "Não é um arquivo comum " + noFile},
        {"socket", "Não é um arquivo comum " + noFile},
        {"pasta", "Não é um arquivo comum " + noFile},
        {"link-fifo.zelvo", through("fifo")},
        {"link-link-socket.zelvo", through("socket")},
        {"link-pasta.zelvo", through("pasta")},
        {"link-nothing.zelvo", "É um link simbólico para um arquivo que não existe"},
    };
    for (const auto& c : cases) {
        // Taken before the save and compared after it: a link must still be S_IFLNK, and not a
        // regular file of the same name, which the list of entries could not tell apart.
        const mode_t type = entryType(path(c.name));
        const std::optional<QString> reason = saveSettingsFile(path(c.name), sampleContent(), u'.');
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(entryType(path(c.name)), type) << c.name;
    }
    // Every link leads where it led; nothing was added, nothing created where a link leads.
    for (const auto& [link, target] : links)
        EXPECT_EQ(QFile::symLinkTarget(path(link)), path(target));
    EXPECT_EQ(entryType(path("fifo")), S_IFIFO);
    EXPECT_EQ(entryType(path("socket")), S_IFSOCK);
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              entries);
    // The list above does not descend into folders, so a file saved inside pasta through its link
    // would show up only here.
    EXPECT_TRUE(
        QDir(path("pasta")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Two links in a row lead to the file. The save must replace the content at the end of the chain,
// keep both links and keep the permissions of the file.
TEST_F(SettingsFileOnDisk, ALinkToARegularFileIsWrittenThroughAndKept)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("carros"));
    const QString target = path("carros/carro.zelvo");
    writeRaw(target, "the file saved before");
    // Mode 0640, which differs from the 0644 that a new file usually gets under a umask of 022, so
    // permissions that are not carried over are noticed.
    ASSERT_TRUE(
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link("carros/carro.zelvo", path("atalho.zelvo")));
    ASSERT_TRUE(QFile::link("atalho.zelvo", path("atalho-do-atalho.zelvo")));

    ASSERT_EQ(saveSettingsFile(path("atalho-do-atalho.zelvo"), sampleContent(), u'.'),
              std::nullopt);

    // symLinkTarget follows one step, so the two links are checked one after the other.
    EXPECT_EQ(QFile::symLinkTarget(path("atalho-do-atalho.zelvo")), path("atalho.zelvo"));
    EXPECT_EQ(QFile::symLinkTarget(path("atalho.zelvo")), target);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), writeSettingsFile(sampleContent(), u'.'));
    // Qt also reports what the current user may do, as ReadUser and WriteUser. Those bits are
    // masked out so that the stored owner, group and other bits are compared.
    EXPECT_EQ(saved.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The folder of the target is checked, as a temporary file would be left there rather than
    // beside the links.
    EXPECT_EQ(QDir(path("carros")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"carro.zelvo"});
}
#endif

TEST_F(SettingsFileOnDisk, RefusedWithoutBlockingOrOpeningWhatIsNoFile)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("pasta.zelvo"));
    // One byte past the limit. Blanks are not valid JSON either, so expecting TooLarge instead of
    // NotJson shows that the size is judged before the content.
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
    // Opening a pipe for reading blocks until something opens it for writing, and nothing does
    // here: a load that opened it would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.zelvo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo.zelvo"), path("link-to-fifo.zelvo")));
    // /dev/null would open at once and read as empty, so NotRegularFile shows that the type is
    // what counts, not the content.
    for (const QString& special :
         {path("fifo.zelvo"), path("link-to-fifo.zelvo"), QStringLiteral("/dev/null")})
        cases.push_back({special, Kind::NotRegularFile});
#endif
    for (const Case& c : cases) {
        const SettingsFileReading reading = loadSettingsFile(c.file);
        const auto* refused = std::get_if<SettingsFileProblem>(&reading);
        // get_if gives null when the file was accepted; the assertion stops the test before
        // refused is used.
        ASSERT_NE(refused, nullptr) << c.file.toStdString();
        EXPECT_EQ(refused->kind, c.kind) << c.file.toStdString();
        const QString message = openFailureMessage(c.file, *refused);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.file))) << message.toStdString();
        EXPECT_TRUE(message.contains(refused->reason)) << message.toStdString();
    }
}

} // namespace
