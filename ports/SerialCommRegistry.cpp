/*
 * Collects port names from the string values of a registry key. Buffers are sized once for the
 * key's largest entries, the values are then read by index, and the names are sorted and rid of
 * duplicates.
 */
#include "SerialCommRegistry.h"

#include "NaturalOrder.h"
#include "WideText.h"

#include <algorithm>

namespace {

// A string value's data, which need not end in a NUL and may end in several.
std::wstring stringData(const std::vector<wchar_t>& data, DWORD bytes)
{
    // The registry counts bytes: "COM3" with its NUL is 10 bytes, which make 5 characters.
    std::wstring text(data.data(), bytes / sizeof(wchar_t));
    text.erase(std::find(text.begin(), text.end(), L'\0'), text.end());
    return text;
}

} // namespace

std::vector<std::string> portsListedUnder(HKEY root, const wchar_t* subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD values = 0;
    DWORD longestName = 0;
    DWORD largestData = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                     &longestName, &largestData, nullptr, nullptr);
    // The longest name is reported without its terminating NUL, hence the extra element.
    std::vector<wchar_t> name(longestName + 1);
    std::vector<wchar_t> data(largestData / sizeof(wchar_t) + 1);
    std::vector<std::string> ports;
    for (DWORD i = 0; i < values; ++i) {
        // RegEnumValueW overwrites both lengths with what it used, so each pass must restore the
        // full capacity.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type,
                          reinterpret_cast<BYTE*>(data.data()), &bytes) != ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        const std::wstring port = stringData(data, bytes);
        if (!port.empty())
            ports.push_back(toUtf8(port));
    }
    RegCloseKey(key);
    std::sort(ports.begin(), ports.end(), naturalLess);
    // std::unique drops only neighbours, so it relies on the sort above.
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

std::vector<std::string> serialCommPorts()
{
    return portsListedUnder(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
}
