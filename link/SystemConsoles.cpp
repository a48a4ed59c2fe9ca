/*
 * Turns the text of /proc/consoles into device numbers. Reading the file and parsing its text are
 * separate functions, so the parser touches no system state and takes a text from anywhere.
 * Neither reports an error: an unreadable file gives an empty text, and an empty text an empty
 * list.
 */
#include "SystemConsoles.h"

#include <charconv>
#include <cstdio>
#include <sys/sysmacros.h>

namespace {

// One machine has a handful of consoles; a longer text is no /proc/consoles.
constexpr std::size_t TextLimit = 64 * 1024;

bool parseNumber(std::string_view text, unsigned& number)
{
    // from_chars stops at the first character that is no digit, so the end is checked too: "64x"
    // is refused, as is a number too large for unsigned.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

} // namespace

std::vector<dev_t> consoleDevices(std::string_view consolesText)
{
    constexpr std::string_view Blanks = " \t\r";
    std::vector<dev_t> devices;
    while (!consolesText.empty()) {
        const std::size_t lineEnd = consolesText.find('\n');
        std::string_view line = consolesText.substr(0, lineEnd);
        // On a last line without a newline, npos + 1 would wrap to 0, remove nothing and loop for
        // ever.
        consolesText.remove_prefix(lineEnd == std::string_view::npos ? consolesText.size()
                                                                     : lineEnd + 1);
        const std::size_t last = line.find_last_not_of(Blanks);
        if (last == std::string_view::npos)
            continue;
        line = line.substr(0, last + 1);
        const std::size_t start = line.find_last_of(Blanks);
        const std::string_view number =
            start == std::string_view::npos ? line : line.substr(start + 1);
        const std::size_t colon = number.find(':');
        unsigned deviceMajor = 0;
        unsigned deviceMinor = 0;
        // "4:64" gives major 4 and minor 64.
        if (colon != std::string_view::npos && parseNumber(number.substr(0, colon), deviceMajor) &&
            parseNumber(number.substr(colon + 1), deviceMinor))
            devices.push_back(makedev(deviceMajor, deviceMinor));
    }
    return devices;
}

std::string systemConsolesText()
{
    std::FILE* file = std::fopen("/proc/consoles", "re");
    if (file == nullptr)
        return {};
    std::string text(TextLimit, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}
