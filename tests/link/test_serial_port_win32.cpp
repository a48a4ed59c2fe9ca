// The system serial port on Windows, at one end of a null-modem pair (a com0com pair, or under
// Wine two COM ports mapped to a socat-linked pair of pseudo-terminals) whose other end the test
// plays: line settings, time-outs, every byte value, reads that end on a quiet line, the input
// flush and purge, refused names. Port names: ZELVO_TEST_PORT, ZELVO_TEST_PEER_PORT, and
// ZELVO_TEST_MISSING_PORT for a COM name whose device is gone (COM250 if unset).

#include "SerialPort.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

static void PrintTo(const CommTimeouts& t, std::ostream* out)
{
    *out << '{' << t.readInterval << ", " << t.readTotalMultiplier << ", " << t.readTotalConstant
         << ", " << t.writeTotalMultiplier << ", " << t.writeTotalConstant << '}';
}

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr CommTimeouts LinkTimeouts{20, 3, 50, 2, 50};
// A read that waits long for its count: the peer's bytes arrive whatever the machine's load.
constexpr CommTimeouts Patient{0, 0, 20000, 0, 20000};

std::string portFromEnvironment(const char* variable, const char* fallback = nullptr)
{
    const char* name = std::getenv(variable);
    if (!name && !fallback)
        ADD_FAILURE() << variable << " must name a COM port of a null-modem pair";
    return name ? name : fallback ? fallback : "";
}

std::wstring devicePath(const std::string& port)
{
    return L"\\\\.\\" + std::wstring(port.begin(), port.end());
}

// Opens port directly, applies change to the line settings it finds and returns what the port
// then holds.
template <typename Change> DCB withPortDirectly(const std::string& port, Change change)
{
    DCB line{};
    line.DCBlength = sizeof line;
    const HANDLE handle = CreateFileW(devicePath(port).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << port;
    if (handle == INVALID_HANDLE_VALUE)
        return line;
    EXPECT_TRUE(GetCommState(handle, &line));
    change(handle, line);
    EXPECT_TRUE(GetCommState(handle, &line));
    CloseHandle(handle);
    return line;
}

DCB readLine(const std::string& port)
{
    return withPortDirectly(port, [](HANDLE, DCB&) {});
}

// What another program may leave behind: 9600 7E2 with flow control of both kinds.
DCB leaveHostileLine(const std::string& port)
{
    return withPortDirectly(port, [](HANDLE handle, DCB& line) {
        line.BaudRate = CBR_9600;
        line.ByteSize = 7;
        line.Parity = EVENPARITY;
        line.StopBits = TWOSTOPBITS;
        line.fParity = TRUE;
        line.fOutX = TRUE;
        line.fInX = TRUE;
        line.fOutxCtsFlow = TRUE;
        EXPECT_TRUE(SetCommState(handle, &line));
    });
}

// Reads until count bytes came or a read brings none.
Bytes readUpTo(SerialPort& port, std::size_t count)
{
    Bytes got(count);
    std::size_t n = 0;
    while (n < count) {
        const std::size_t k = port.read(got.data() + n, count - n);
        if (k == 0)
            break;
        n += k;
    }
    got.resize(n);
    return got;
}

void send(SerialPort& port, const Bytes& bytes)
{
    ASSERT_EQ(port.write(bytes.data(), bytes.size()), bytes.size());
}

class NullModem : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(portName.empty());
        ASSERT_FALSE(peerName.empty());
        ASSERT_TRUE(peer->open(peerName)) << peerName;
        peer->setTimeouts(Patient);
    }

    void openPort()
    {
        ASSERT_TRUE(port->open(portName)) << portName;
        port->setTimeouts(LinkTimeouts);
    }

    const std::string portName = portFromEnvironment("ZELVO_TEST_PORT");
    const std::string peerName = portFromEnvironment("ZELVO_TEST_PEER_PORT");
    std::unique_ptr<SerialPort> port = makeSystemSerialPort();
    std::unique_ptr<SerialPort> peer = makeSystemSerialPort();
};

TEST_F(NullModem, AppliesTheLineSettingsOverWhateverWasLeftAndCarriesEveryByteValue)
{
    leaveHostileLine(portName);
    openPort();
    Bytes all(256);
    std::iota(all.begin(), all.end(), std::uint8_t{0});

    send(*port, all);
    EXPECT_EQ(readUpTo(*peer, all.size()), all);
    send(*peer, all);
    port->setTimeouts(Patient);
    EXPECT_EQ(readUpTo(*port, all.size()), all);
}

// Only the line settings: Wine keeps time-outs with the handle, so no later open could see them.
TEST_F(NullModem, PutsBackTheLineSettingsItFound)
{
    const DCB before = leaveHostileLine(portName);
    ASSERT_EQ(before.BaudRate, DWORD{CBR_9600}) << "the port took no settings of its own";
    openPort();
    port->close();
    const DCB after = readLine(portName);
    EXPECT_EQ(after.BaudRate, before.BaudRate);
    EXPECT_EQ(after.ByteSize, before.ByteSize);
    EXPECT_EQ(after.Parity, before.Parity);
    EXPECT_EQ(after.StopBits, before.StopBits);
    EXPECT_EQ(after.fOutX, before.fOutX);
    EXPECT_EQ(after.fInX, before.fInX);
}

class TimeOuts : public NullModem, public testing::WithParamInterface<CommTimeouts> {};

TEST_P(TimeOuts, ReachTheDriverFieldForField)
{
    openPort();
    port->setTimeouts(GetParam());
    EXPECT_EQ(port->timeouts(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Figures, TimeOuts,
                         testing::Values(LinkTimeouts, CommTimeouts{1, 2, 3, 4, 5}, CommTimeouts{},
                                         CommTimeouts{400, 0, 20000, 0, 0},
                                         CommTimeouts{0, 7, 0, 0, 9}));

TEST_F(NullModem, ReadEndsOnAQuietLineWithWhatCameAndASilentOneWithNothing)
{
    openPort();
    send(*peer, {0xF3, 0x01, 0x02, 0x03, 0x04});
    std::uint8_t buffer[100] = {};
    EXPECT_EQ(port->read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(buffer[4], 0x04);
    EXPECT_EQ(port->read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(port->deviceGone()) << "a quiet line is not a vanished device";
}

TEST_F(NullModem, GapsBelowTheIntervalKeepOneRead)
{
    openPort();
    // Generous figures, so a loaded machine cannot split the burst.
    port->setTimeouts({400, 0, 20000, 0, 0});
    std::thread device([&] {
        for (std::uint8_t b = 1; b <= 5; ++b) {
            peer->write(&b, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::uint8_t buffer[100] = {};
    const std::size_t n = port->read(buffer, sizeof buffer);
    device.join();
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(buffer[4], 5);
}

TEST_F(NullModem, InputFlushDropsWhatArrivedAndKeepsWhatFollows)
{
    openPort();
    port->setTimeouts(Patient);
    // Sent in one write, so the bytes arrive together: once two are read the third is there.
    send(*peer, {0xF3, 0x00, 0x42});
    EXPECT_EQ(readUpTo(*port, 2), (Bytes{0xF3, 0x00}));
    port->flushInput();
    send(*peer, {0x17});
    port->setTimeouts(LinkTimeouts);
    std::uint8_t buffer[10] = {};
    EXPECT_EQ(port->read(buffer, sizeof buffer), 1u);
    EXPECT_EQ(buffer[0], 0x17);
}

TEST_F(NullModem, TransmitPurgeKeepsTheBytesReceived)
{
    openPort();
    port->setTimeouts(Patient);
    send(*peer, {1, 2, 3});
    EXPECT_EQ(readUpTo(*port, 1), Bytes{1});
    port->purge(SerialPort::Purge::TransmitAbort);
    EXPECT_EQ(readUpTo(*port, 2), (Bytes{2, 3}));
}

TEST(SystemSerialPort, RefusesEverythingButASerialPort)
{
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string file = std::string(folder) + "zelvo-not-a-port";
    std::ofstream(file) << "keep";

    const std::string names[] = {
        "",
        file,
        "zelvo-not-a-port",
        "..\\zelvo-not-a-port",
        "C:",
        "\\\\.\\C:",
        "\\\\.\\",
        "\\\\.\\PIPE\\zelvo",
        "NUL",
        "CON",
        "CONIN$",
        "COM250",
        portFromEnvironment("ZELVO_TEST_MISSING_PORT", "COM250"),
        std::string("COM1\0..\\x", 9),
        "\xff\xfe",
        std::string(5000, 'x'),
    };
    for (const std::string& name : names) {
        auto port = makeSystemSerialPort();
        EXPECT_FALSE(port->open(name)) << name.substr(0, 40);
        EXPECT_EQ(port->write(reinterpret_cast<const std::uint8_t*>("x"), 1), 0u);
        EXPECT_FALSE(port->isOpen());
    }
    std::string kept;
    std::ifstream(file) >> kept;
    EXPECT_EQ(kept, "keep");
    DeleteFileA(file.c_str());
}

} // namespace
