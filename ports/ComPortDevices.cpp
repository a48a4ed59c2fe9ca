/*
 * Merges the port names that the system lists with what the devices tell into one sorted list.
 * Listed names are entered first; each device then fills in its port's entry or adds one. The USB
 * ids parsed from the hardware ids decide whether a serial number and an instance id are kept.
 * Parsing works on views into the caller's strings, and copies are made only for the results.
 */
#include "ComPortDevices.h"

#include "NaturalOrder.h"

#include <algorithm>
#include <optional>

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<std::uint16_t> hexWord(std::string_view digits)
{
    // Exactly four digits always fit 16 bits: "1a86" grows as 0x1, 0x1A, 0x1A8, 0x1A86.
    if (digits.size() != 4)
        return std::nullopt;
    std::uint16_t value = 0;
    for (const char c : digits) {
        const char u = upper(c);
        int digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return value;
}

// The field's value after prefix ("VID_"), matched in either case.
std::optional<std::uint16_t> fieldValue(std::string_view field, std::string_view prefix)
{
    // The size is checked first because std::equal reads as many characters of field as prefix
    // has. Only the field's letters are raised, so prefix must be in upper case.
    if (field.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), field.begin(),
                                                    [](char p, char f) { return p == upper(f); }))
        return std::nullopt;
    return hexWord(field.substr(prefix.size()));
}

// The fields of one id, after its bus: separated by '\', '&' (USB's own ids) or '+' (FTDI's
// instance ids).
std::vector<std::string_view> fieldsOf(std::string_view id)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= id.size(); ++i) {
        // The end counts as a separator, so the last field is added too; testing it first keeps
        // id[i] in range. "USB\VID_0403&PID_6001" gives "USB", "VID_0403" and "PID_6001".
        if (i == id.size() || id[i] == '\\' || id[i] == '&' || id[i] == '+') {
            fields.push_back(id.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

std::optional<UsbIds> idsOfOne(std::string_view id)
{
    std::optional<std::uint16_t> vendor;
    std::optional<std::uint16_t> product;
    for (const std::string_view field : fieldsOf(id)) {
        // The first field that parses wins; a malformed one leaves the search open for a later
        // field.
        if (!vendor)
            vendor = fieldValue(field, "VID_");
        if (!product)
            product = fieldValue(field, "PID_");
    }
    if (!vendor || !product)
        return std::nullopt;
    return UsbIds{*vendor, *product};
}

bool isComName(std::string_view port)
{
    // Digits must follow: all_of is true of nothing, so "COM" alone would pass without the size
    // check, which also guards the three indexes.
    return port.size() > 3 && upper(port[0]) == 'C' && upper(port[1]) == 'O' &&
           upper(port[2]) == 'M' &&
           std::all_of(port.begin() + 3, port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWithBus(std::string_view id, std::string_view bus)
{
    // The backslash must come right after the bus, so "USBSTOR\..." does not count as "USB".
    return id.size() > bus.size() && id[bus.size()] == '\\' &&
           std::equal(bus.begin(), bus.end(), id.begin(),
                      [](char b, char c) { return b == upper(c); });
}

} // namespace

UsbIds usbIdsOf(std::string_view hardwareIds)
{
    while (!hardwareIds.empty()) {
        // Without a NUL, find gives npos and the rest is taken as the last string.
        const std::size_t end = std::min(hardwareIds.find('\0'), hardwareIds.size());
        if (const auto ids = idsOfOne(hardwareIds.substr(0, end)))
            return *ids;
        // Steps over the NUL as well, but never past the end, which remove_prefix does not allow.
        hardwareIds.remove_prefix(std::min(end + 1, hardwareIds.size()));
    }
    return {};
}

std::string usbSerialNumberOf(std::string_view instanceId)
{
    const std::size_t last = instanceId.rfind('\\');
    if (last == std::string_view::npos)
        return {};
    if (startsWithBus(instanceId, "USB")) {
        // Windows' own stand-in for a missing serial number holds '&': "5&2A7B3A4C&0&2".
        const std::string_view serial = instanceId.substr(last + 1);
        if (!idsOfOne(instanceId.substr(0, last)) || serial.find('&') != std::string_view::npos)
            return {};
        return std::string(serial);
    }
    if (startsWithBus(instanceId, "FTDIBUS")) {
        // Of "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000" this leaves out "\0000"; what follows the
        // last '+' is then "A50285BIA".
        const std::string_view device = instanceId.substr(0, last);
        const std::size_t plus = device.rfind('+');
        if (plus == std::string_view::npos || !idsOfOne(device))
            return {};
        return std::string(device.substr(plus + 1));
    }
    return {};
}

std::string productNameOf(std::string_view friendlyName, std::string_view port)
{
    const std::string suffix = " (" + std::string(port) + ")";
    // The name must be longer than the suffix, so one that is nothing but " (COM3)" stays instead
    // of becoming empty.
    if (!port.empty() && friendlyName.size() > suffix.size() && friendlyName.ends_with(suffix))
        friendlyName.remove_suffix(suffix.size());
    return std::string(friendlyName);
}

std::vector<ComPortFacts> describeComPorts(const std::vector<std::string>& listed,
                                           const std::vector<ComPortDevice>& devices)
{
    std::vector<ComPortFacts> ports;
    // Searches ports as it stands at each call, so entries added meanwhile are found and no name
    // enters twice.
    const auto listedAs = [&ports](const std::string& port) {
        return std::find_if(ports.begin(), ports.end(),
                            [&port](const ComPortFacts& p) { return p.port == port; });
    };
    for (const std::string& port : listed)
        if (!port.empty() && listedAs(port) == ports.end())
            ports.push_back(ComPortFacts{port, {}, {}, {}, {}, {}});
    for (const ComPortDevice& device : devices) {
        auto entry = listedAs(device.port);
        if (entry == ports.end()) {
            // Only names that come from devices alone are held to the COM pattern; listed ones are
            // kept as they are.
            if (!isComName(device.port))
                continue;
            ports.push_back(ComPortFacts{device.port, {}, {}, {}, {}, {}});
            // push_back may move the entries, which invalidates the iterator found before it.
            entry = ports.end() - 1;
        }
        // Set before the lines below, whose isUsb() reads it. When two devices name the same port,
        // the later one's facts replace the earlier one's.
        entry->usb = usbIdsOf(device.hardwareIds);
        entry->maker = device.manufacturer;
        entry->product = productNameOf(device.friendlyName, device.port);
        entry->serialNumber = entry->isUsb() ? usbSerialNumberOf(device.instanceId) : std::string();
        entry->instance = entry->isUsb() ? device.instanceId : std::string();
    }
    std::sort(ports.begin(), ports.end(), [](const ComPortFacts& a, const ComPortFacts& b) {
        return naturalLess(a.port, b.port);
    });
    return ports;
}
