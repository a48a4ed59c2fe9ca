// zelvo-link-probe PORT COUNT: opens PORT through the frame link and reads the settings block
// COUNT times. Prints one line an exchange, its outcome and how long it took:
//   good 37.2 | no-reply 1402.5 | refused 1210.0 | gone 351.3 | closed 0.0
// Exits 0 once the port opened, 2 when it did not, 1 on a wrong command line.

#include "DeviceCommands.h"
#include "FrameLink.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

const char* outcomeWord(LinkError error)
{
    switch (error) {
    case LinkError::None:
        return "good";
    case LinkError::NoReply:
        return "no-reply";
    case LinkError::BadCrc:
    case LinkError::WrongLength:
    case LinkError::ZeroBurst:
        return "refused";
    case LinkError::DeviceGone:
        return "gone";
    case LinkError::PortClosed:
        return "closed";
    case LinkError::Stopped:
        return "stopped";
    case LinkError::UnknownCommand:
    case LinkError::DoesNotFit:
        break;
    }
    return "misuse";
}

} // namespace

int main(int argc, char** argv)
{
    unsigned count = 0;
    if (argc != 3 ||
        std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), count).ec != std::errc{}) {
        std::fprintf(stderr, "usage: zelvo-link-probe PORT COUNT\n");
        return 1;
    }
    FrameLink link(makeSystemSerialPort());
    if (!link.openPort(argv[1])) {
        std::printf("cannot-open\n");
        return 2;
    }
    std::array<std::uint8_t, SettingsBlockSize> block{};
    for (unsigned i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        link.exchangeFrame(ReadSettings, exchange::SettingsAddress, exchange::SettingsCount, block);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%s %.1f\n", outcomeWord(link.lastError()), took.count());
        std::fflush(stdout);
    }
    return 0;
}
