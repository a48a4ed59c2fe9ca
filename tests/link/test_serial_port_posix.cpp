// The system serial port over a pseudo-terminal: line settings, read time-outs, the input
// flush, exclusive use, refused names and a vanished device.

#include "PtyPair.h"
#include "SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The settings belong to the terminal, not to one descriptor, so the keeper can set them up before
// the port opens, see what open() made of them, and look again after close().
TEST(SystemSerialPort, AppliesTheLineSettingsAndRestoresThemOnClose)
{
    PtyPair pty;
    termios before{};
    ASSERT_EQ(tcgetattr(pty.keeper(), &before), 0);
    // As another program may leave a line: flow control of both kinds, modem lines obeyed.
    before.c_cflag |= CRTSCTS | PARENB;
    before.c_cflag &= ~CLOCAL;
    before.c_iflag |= IXON | IXOFF | IXANY;
    before.c_lflag |= ECHO;
    cfsetspeed(&before, B9600);
    ASSERT_EQ(tcsetattr(pty.keeper(), TCSANOW, &before), 0);
    // tcsetattr succeeds if even one of the changes was made, so the settings are read back;
    // comparing with the values asked for could fail on a flag the pseudo-terminal never took.
    ASSERT_EQ(tcgetattr(pty.keeper(), &before), 0); // what the line really took

    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.portName()));
    termios line{};
    ASSERT_EQ(tcgetattr(pty.keeper(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), B19200);
    EXPECT_EQ(cfgetispeed(&line), B19200);
    // CSIZE is a field of several bits, so it is masked and compared as a whole, unlike the single
    // flags below.
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & (PARENB | CSTOPB));
    EXPECT_FALSE(line.c_lflag & (ECHO | ICANON));
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK));
    EXPECT_FALSE(line.c_cflag & CRTSCTS);
    EXPECT_TRUE(line.c_cflag & CLOCAL);
    EXPECT_TRUE(line.c_cflag & CREAD);

    port->close();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.keeper(), &after), 0);
    EXPECT_EQ(cfgetospeed(&after), B9600);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(SystemSerialPort, BinaryBytesPassUnchanged)
{
    PtyPair pty;
    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.slavePath()));
    // The figures are the read interval, then a multiplier per byte and a constant for reads, and
    // the same two for writes. Reading 100 bytes may take 3 * 100 + 50 = 350 ms, writing 156 bytes
    // 2 * 156 + 50 = 362 ms.
    port->setTimeouts({20, 3, 50, 2, 50});
    std::uint8_t all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    // Bytes 0 to 99 go towards the port and include the ones a terminal in its usual mode acts on:
    // carriage return, Ctrl-C, Ctrl-D, XON and XOFF. The other 156 values go the opposite way.
    ASSERT_EQ(::write(pty.master(), all, 100), 100);
    std::uint8_t got[100] = {};
    ASSERT_EQ(port->read(got, 100), 100u);
    EXPECT_TRUE(std::equal(got, got + 100, all));
    ASSERT_EQ(port->write(all + 100, 156), 156u);
    std::uint8_t echoed[156] = {};
    std::size_t n = 0;
    while (n < 156) {
        // One read of the master may return only part of what was written, so the loop collects
        // until all 156 bytes are there.
        const ssize_t k = ::read(pty.master(), echoed + n, 156 - n);
        ASSERT_GT(k, 0);
        n += static_cast<std::size_t>(k);
    }
    EXPECT_TRUE(std::equal(echoed, echoed + 156, all + 100));
}

TEST(SystemSerialPort, ReadKeepsCollectingWhileGapsStayBelowTheInterval)
{
    PtyPair pty;
    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.portName()));
    // A generous interval so a loaded machine cannot split the burst, and no total limit: the
    // read can end only on the quiet gap.
    port->setTimeouts({400, 0, 0, 0, 0});
    std::thread device([&] {
        for (std::uint8_t b = 1; b <= 5; ++b) {
            ::write(pty.master(), &b, 1);
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    std::uint8_t buffer[100] = {};
    const auto start = Clock::now();
    const std::size_t n = port->read(buffer, sizeof buffer);
    const auto took = Clock::now() - start;
    // Joined before anything is checked: the thread uses pty by reference, and destroying a thread
    // that is still joinable ends the program.
    device.join();
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(buffer[4], 5);
    // After the last byte the read has to sit through the whole 400 ms interval, since 5 bytes do
    // not fill the buffer of 100.
    EXPECT_GE(took, milliseconds(400));
}

TEST(SystemSerialPort, SilentReadEndsAtTheTotalTimeoutAndFullReadAtOnce)
{
    PtyPair pty;
    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.portName()));
    port->setTimeouts({20, 3, 50, 2, 50});
    std::uint8_t buffer[10];
    auto start = Clock::now();
    EXPECT_EQ(port->read(buffer, 10), 0u);
    // The 20 ms interval must not end a read that has received nothing, or this would return too
    // early. Only the lower bound is checked, as a loaded machine may take longer.
    EXPECT_GE(Clock::now() - start, milliseconds(80)); // 3 * 10 + 50
    EXPECT_FALSE(port->deviceGone());

    // No limit at all: only the bytes asked for can end the read.
    port->setTimeouts({});
    const std::uint8_t four[4] = {1, 2, 3, 4};
    ASSERT_EQ(::write(pty.master(), four, 4), 4);
    EXPECT_EQ(port->read(buffer, 4), 4u);
}

TEST(SystemSerialPort, FlushInputDropsWhatArrivedBeforeAndKeepsWhatFollows)
{
    PtyPair pty;
    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.portName()));
    port->setTimeouts({20, 3, 50, 2, 50});
    const std::uint8_t stale[3] = {0xF3, 0x00, 0x42};
    ASSERT_EQ(::write(pty.master(), stale, 3), 3);
    // The three stale bytes are already written when the flush runs. Had they been kept, the read
    // below would return 4 bytes, starting with 0xF3.
    port->flushInput();
    const std::uint8_t fresh = 0x17;
    ASSERT_EQ(::write(pty.master(), &fresh, 1), 1);
    std::uint8_t buffer[10] = {};
    EXPECT_EQ(port->read(buffer, 10), 1u);
    EXPECT_EQ(buffer[0], fresh);
}

TEST(SystemSerialPort, SecondOpenerIsRefusedUntilTheFirstCloses)
{
    PtyPair pty;
    auto first = makeSystemSerialPort();
    auto second = makeSystemSerialPort();
    ASSERT_TRUE(first->open(pty.portName()));
    // Both ports live in this process, so the exclusion has to work between two descriptors of one
    // process. The keeper's open descriptor does not stop the first open.
    EXPECT_FALSE(second->open(pty.portName()));
    first->close();
    EXPECT_TRUE(second->open(pty.portName()));
}

TEST(SystemSerialPort, RefusesEverythingButASerialPort)
{
    const std::string file = testing::TempDir() + "zelvo-not-a-port";
    // The temporary stream closes at the end of this statement, so the text is on file before stat
    // looks at it.
    std::ofstream(file) << "keep";
    struct stat fileBefore {};
    ASSERT_EQ(::stat(file.c_str(), &fileBefore), 0);

    // The name with a zero byte is given its length, 22, because without it the string would stop
    // at "pts/0" and the rest would not be tested.
    const std::string names[] = {
        "",
        file,
        "../etc/passwd",
        "/etc/passwd",
        testing::TempDir(),
        "ttyDOESNOTEXIST",
        std::string("pts/0\0../../etc/passwd", 22),
        "null",
        "/dev/zero",
        // Terminals, but no serial ports: a frame there lands on someone's screen.
        "tty",
        "console",
        "ptmx",
        "pts/ptmx",
        "tty0",
        "tty1",
        std::string(5000, 'x'),
    };
    for (const std::string& name : names) {
        auto port = makeSystemSerialPort();
        EXPECT_FALSE(port->open(name)) << name.substr(0, 40);
        // A refused open must leave nothing to write to: the write reports 0 bytes.
        EXPECT_EQ(port->write(reinterpret_cast<const std::uint8_t*>("x"), 1), 0u);
        EXPECT_FALSE(port->isOpen());
    }
    struct stat fileAfter {};
    ASSERT_EQ(::stat(file.c_str(), &fileAfter), 0);
    EXPECT_EQ(fileAfter.st_size, fileBefore.st_size);
    // The size alone would miss a byte written over the first one: "keep" would still be 4 bytes
    // long.
    EXPECT_EQ(fileAfter.st_mtim.tv_nsec, fileBefore.st_mtim.tv_nsec);
}

TEST(SystemSerialPort, VanishedDeviceIsReportedAndStaysReported)
{
    PtyPair pty;
    auto port = makeSystemSerialPort();
    ASSERT_TRUE(port->open(pty.portName()));
    port->setTimeouts({20, 3, 50, 2, 50});
    std::uint8_t buffer[10];
    EXPECT_EQ(port->read(buffer, 10), 0u);
    EXPECT_FALSE(port->deviceGone()) << "a quiet line is not a vanished device";

    // With the master closed the slave has no other end, which is how a pulled-out adapter is
    // played here.
    pty.closeMaster();
    // No limits: only the vanished device can end the read and the write.
    port->setTimeouts({});
    // The read returns 0 just as the quiet one above did; only deviceGone() tells the two apart.
    EXPECT_EQ(port->read(buffer, 10), 0u);
    EXPECT_TRUE(port->deviceGone());
    EXPECT_EQ(port->write(buffer, 3), 0u);
    EXPECT_TRUE(port->deviceGone());
    // Closing must also work when the device is no longer there to take its settings back.
    port->close();
    EXPECT_FALSE(port->isOpen());
}

} // namespace
