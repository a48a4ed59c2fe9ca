// What Windows' device manager tells of a COM port's device, as drivers really write it: the
// USB ids in the hardware ids, the serial number in the instance id, the product in the friendly
// name, and the ports those details go with.

#include "ComPortDevices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Runs tables of device strings through four functions and compares what comes out. usbIdsOf,
// usbSerialNumberOf and productNameOf are each tested alone on one string, then describeComPorts
// is tested on whole lists of ports and devices, where the results of the other three turn up as
// fields of one ComPortFacts. Each table feeds a parameterized fixture with a single TEST_P, so a
// new case is one more row and needs no new test body.
struct IdsCase {
    const char* name;
    std::string hardwareIds; // a REG_MULTI_SZ, NULs and all
    // Left as {} in the rows where no pair of ids may be found.
    UsbIds expected;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name for a
    // failing parameter instead of a dump of its bytes.
    friend void PrintTo(const IdsCase& c, std::ostream* out) { *out << c.name; }
};

class HardwareIds : public testing::TestWithParam<IdsCase> {};

TEST_P(HardwareIds, GiveTheUsbIds)
{
    EXPECT_EQ(usbIdsOf(GetParam().hardwareIds), GetParam().expected);
}

// The s suffix matters: a plain literal converted to std::string would end at its first NUL and
// lose the later ids. An id that starts with a digit from 0 to 7 must not directly follow \0 in a
// literal, as the digit would join the octal escape. Both numbers have to come from the same id,
// with exactly four hex digits each, in either letter case. "ROOT\PORTS" gives nothing, so the id
// after it supplies 0x2341 and 0x0043, while a vendor in one id and a product in the next give {}.
INSTANTIATE_TEST_SUITE_P(
    AsDriversWriteThem, HardwareIds,
    testing::Values(
        IdsCase{"Ch340",
                "USB\\VID_1A86&PID_7523&REV_0264\0USB\\VID_1A86&PID_7523\0\0"s,
                {0x1a86, 0x7523}},
        IdsCase{"FtdiBusOwnForm", "FTDIBUS\\COMPORT&VID_0403&PID_6001\0\0"s, {0x0403, 0x6001}},
        IdsCase{"FtdiOnUsb",
                "USB\\VID_0403&PID_6015&REV_1000\0USB\\VID_0403&PID_6015\0\0"s,
                {0x0403, 0x6015}},
        IdsCase{"Cp210x",
                "USB\\VID_10C4&PID_EA60&REV_0100\0USB\\VID_10C4&PID_EA60\0\0"s,
                {0x10c4, 0xea60}},
        IdsCase{"Pl2303",
                "USB\\VID_067B&PID_2303&REV_0300\0USB\\VID_067B&PID_2303\0\0"s,
                {0x067b, 0x2303}},
        IdsCase{"CompositeInterface",
                "USB\\VID_0403&PID_6010&REV_0700&MI_01\0USB\\VID_0403&PID_6010&MI_01\0\0"s,
                {0x0403, 0x6010}},
        IdsCase{"LowerCase", "usb\\vid_1a86&pid_7523&rev_0254\0\0"s, {0x1a86, 0x7523}},
        IdsCase{"NoFinalNuls", "USB\\VID_1A86&PID_7523"s, {0x1a86, 0x7523}},
        IdsCase{"LaterIdGivesThem", "ROOT\\PORTS\0USB\\VID_2341&PID_0043\0\0"s, {0x2341, 0x0043}},
        IdsCase{"BuiltInUart", "ACPI\\PNP0501\0*PNP0501\0\0"s, {}},
        IdsCase{"Bluetooth",
                "BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_VID&0001009e_PID&400f\0\0"s,
                {}},
        IdsCase{"VirtualPair", "com0com\\port\0\0"s, {}},
        IdsCase{"VendorAndProductInDifferentIds", "USB\\VID_1A86\0USB\\PID_7523\0\0"s, {}},
        IdsCase{"ThreeDigits", "USB\\VID_1A8&PID_7523\0\0"s, {}},
        IdsCase{"FiveDigits", "USB\\VID_1A861&PID_7523\0\0"s, {}},
        IdsCase{"NotHex", "USB\\VID_1G86&PID_7523\0\0"s, {}}, IdsCase{"Empty", ""s, {}}));

struct TextCase {
    const char* name;
    std::string input;
    // Read by the FriendlyNames test only; the InstanceIds rows leave it empty.
    std::string port;
    std::string expected;

    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class InstanceIds : public testing::TestWithParam<TextCase> {};

TEST_P(InstanceIds, GiveTheSerialNumberWhenTheDeviceHasOne)
{
    EXPECT_EQ(usbSerialNumberOf(GetParam().input), GetParam().expected);
}

// The serial number sits in one of two places: the last part of a USB id, or after the second plus
// sign of an FTDIBUS id, where "VID_0403+PID_6001+A50285BIA" gives "A50285BIA" with its final A
// kept. A last part with ampersands, such as "5&2A7B3A4C&0&2", is one Windows generated for a
// device without a serial number, so it gives an empty string. The "1" that ends the ACPI id is
// not taken either, since that device is not on USB.
INSTANTIATE_TEST_SUITE_P(
    AsWindowsWritesThem, InstanceIds,
    testing::Values(
        TextCase{"Usb", "USB\\VID_0403&PID_6001\\A50285BI", "", "A50285BI"},
        TextCase{"MadeUpByWindows", "USB\\VID_1A86&PID_7523\\5&2A7B3A4C&0&2", "", ""},
        TextCase{"FtdiBus", "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "", "A50285BIA"},
        TextCase{"CompositeInterface", "USB\\VID_0403&PID_6010&MI_01\\6&1F8C4E2&0&0001", "", ""},
        TextCase{"UsbWithoutIds", "USB\\ROOT_HUB30\\4&1B2E3A4&0&0", "", ""},
        TextCase{"BuiltInUart", "ACPI\\PNP0501\\1", "", ""},
        TextCase{"FtdiBusWithoutSerial", "FTDIBUS\\COMPORT", "", ""},
        TextCase{"Empty", "", "", ""}));

class FriendlyNames : public testing::TestWithParam<TextCase> {};

TEST_P(FriendlyNames, LoseThePortWindowsAppends)
{
    EXPECT_EQ(productNameOf(GetParam().input, GetParam().port), GetParam().expected);
}

// The ending is cut only if it names the given port: with "COM3", "USB-SERIAL CH340 (COM3)" loses
// its last seven characters, the space included, but "Communications Port (COM1)" stays whole. It
// also stays when nothing would be left of the name, and when no port is given, even though "()"
// would then fit.
INSTANTIATE_TEST_SUITE_P(
    AsWindowsShowsThem, FriendlyNames,
    testing::Values(TextCase{"Ch340", "USB-SERIAL CH340 (COM3)", "COM3", "USB-SERIAL CH340"},
                    TextCase{"TwoDigits", "USB Serial Port (COM12)", "COM12", "USB Serial Port"},
                    TextCase{"AnotherPort", "Communications Port (COM1)", "COM3",
                             "Communications Port (COM1)"},
                    TextCase{"OnlyThePort", " (COM3)", "COM3", " (COM3)"},
                    TextCase{"NoPortGiven", "USB Serial Port ()", "", "USB Serial Port ()"}));

using Facts = std::vector<ComPortFacts>;

// A port of which nothing is known but its name.
ComPortFacts bare(const char* port)
{
    // The other fields keep their defaults, which is the result expected for a listed port that no
    // device describes.
    ComPortFacts facts;
    facts.port = port;
    return facts;
}

struct ListCase {
    const char* name;
    // May hold a name twice and in any order, as "COM10", "COM1", "COM10" does.
    std::vector<std::string> listed;
    std::vector<ComPortDevice> devices;
    // Compared as a vector, so the order counts as well as the contents: one entry a port, sorted
    // by name.
    Facts expected;

    friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
};

class PortsWithDevices : public testing::TestWithParam<ListCase> {};

TEST_P(PortsWithDevices, AreListedOnceWithWhatTheirDevicesTell)
{
    EXPECT_EQ(describeComPorts(GetParam().listed, GetParam().devices), GetParam().expected);
}

// The values are, in order, the port, the hardware ids, the instance id, the friendly name and the
// maker.
const ComPortDevice Ch340OnCom3{"COM3", "USB\\VID_1A86&PID_7523&REV_0264\0\0"s,
                                "USB\\VID_1A86&PID_7523\\5&2A7B3A4C&0&2", "USB-SERIAL CH340 (COM3)",
                                "wch.cn"};
// What Ch340OnCom3 must turn into. The serial number is empty because the instance id ends in a
// part with ampersands, yet the whole instance id is still kept as the last field.
const ComPortFacts Ch340Facts{"COM3",   {0x1a86, 0x7523},
                              "wch.cn", "USB-SERIAL CH340",
                              "",       "USB\\VID_1A86&PID_7523\\5&2A7B3A4C&0&2"};

// Devices are joined to ports by port name. A device on an unlisted COM port adds that port, while
// LPT1 and a device without a port name add nothing. CNCA0 is no COM name but stays because it was
// listed, and its friendly name stays whole because it does not end in "(CNCA0)". The instance id
// is carried over only in the rows with USB ids: COM1 and CNCA0 have one in their device but an
// empty last field in the result.
INSTANTIATE_TEST_SUITE_P(
    Lists, PortsWithDevices,
    testing::Values(
        ListCase{
            "ListedOnlyAsUnderWine", {"COM10", "COM1", "COM10"}, {}, {bare("COM1"), bare("COM10")}},
        ListCase{
            "DetailsGoToTheirPort", {"COM3", "COM1"}, {Ch340OnCom3}, {bare("COM1"), Ch340Facts}},
        ListCase{"FtdiWithSerial",
                 {"COM5"},
                 {{"COM5", "FTDIBUS\\COMPORT&VID_0403&PID_6001\0\0"s,
                   "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "USB Serial Port (COM5)", "FTDI"}},
                 {{"COM5",
                   {0x0403, 0x6001},
                   "FTDI",
                   "USB Serial Port",
                   "A50285BIA",
                   "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000"}}},
        ListCase{"BuiltInUartNoSerialNumber",
                 {"COM1"},
                 {{"COM1", "ACPI\\PNP0501\0\0"s, "ACPI\\PNP0501\\1", "Communications Port (COM1)",
                   "(Standard port types)"}},
                 {{"COM1", {}, "(Standard port types)", "Communications Port", "", ""}}},
        ListCase{"UnlistedComPortAdded", {"COM1"}, {Ch340OnCom3}, {bare("COM1"), Ch340Facts}},
        ListCase{"PrinterPortAndNamelessLeftOut",
                 {"COM1"},
                 {{"LPT1", "ACPI\\PNP0400\0\0"s, "", "Printer Port (LPT1)", ""},
                  {"", "USB\\VID_1A86&PID_7523\0\0"s, "", "", ""}},
                 {bare("COM1")}},
        ListCase{
            "ListedVirtualPortKeepsItsName",
            {"CNCA0"},
            {{"CNCA0", "com0com\\port\0\0"s, "COM0COM\\PORT\\CNCA0",
              "com0com - serial port emulator CNCA0", "Vyacheslav Frolov"}},
            {{"CNCA0", {}, "Vyacheslav Frolov", "com0com - serial port emulator CNCA0", "", ""}}}));

} // namespace
