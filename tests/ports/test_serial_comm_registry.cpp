// The COM port list as the registry gives it: the ports in a key of the test's own, and the
// system's list, which must hold the test's COM port.

#include "SerialCommRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The text to store and the type it is declared as are kept apart, so that a case can put a port's
// name under REG_BINARY and see it left out.
struct Value {
    const wchar_t* name;
    DWORD type;
    std::wstring data;
};

// One key as the test fills it and the list it must give. The data goes in as UTF-16 and the
// expected names are UTF-8, so a case checks the conversion as well as the order.
struct ListingCase {
    const char* name;
    std::vector<Value> values;
    Names expected;

    // GoogleTest finds this by argument-dependent lookup and prints the case by its name in a
    // failure, not as raw bytes.
    friend void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }
};

// A key of this test's own under HKEY_CURRENT_USER, so tests running side by side never share
// one.
std::wstring scratchKey()
{
    // Needs a running test, as current_test_info() is null outside one. For a parameterised test
    // the name ends with the case, as in GivesThePortsInNaturalOrder/Empty, so two cases differ in
    // their key. The slash is an ordinary character in a key's name, where only the backslash
    // separates. Widening char by char holds for ASCII names.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    return L"Software\\ZelvoTests\\" + std::wstring(name.begin(), name.end());
}

// The scratch key holding values, made afresh.
void writeScratchKey(const std::vector<Value>& values)
{
    // The result is not looked at, since the key is normally absent. One left by a run that was
    // broken off would add its values to the list.
    RegDeleteTreeW(HKEY_CURRENT_USER, scratchKey().c_str());
    HKEY key = nullptr;
    // A failed ASSERT leaves this function and not the test, so the caller has to check for it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scratchKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const Value& v : values) {
        // Registry sizes are in bytes and a string's includes its terminator: COM10 is (5 + 1) * 2
        // = 12 bytes, the empty text 2.
        const DWORD bytes = static_cast<DWORD>((v.data.size() + 1) * sizeof(wchar_t));
        // EXPECT and not ASSERT, so that a failure still reaches RegCloseKey below.
        EXPECT_EQ(RegSetValueExW(key, v.name, 0, v.type,
                                 reinterpret_cast<const BYTE*>(v.data.c_str()), bytes),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

class RegistryListing : public testing::TestWithParam<ListingCase> {
protected:
    // Runs after a failed test too, while the test's name is still there for scratchKey().
    ~RegistryListing() override { RegDeleteTreeW(HKEY_CURRENT_USER, scratchKey().c_str()); }
};

TEST_P(RegistryListing, GivesThePortsInNaturalOrder)
{
    // Stops the test here if the key could not be made; without the macro it would go on to read a
    // key that is not there.
    ASSERT_NO_FATAL_FAILURE(writeScratchKey(GetParam().values));
    EXPECT_EQ(portsListedUnder(HKEY_CURRENT_USER, scratchKey().c_str()), GetParam().expected);
}

// As plain text COM10 would come before COM3; the expected order takes the digits as a number. In
// the last case the two letters beyond ASCII, U+00E7 and U+00E3, come out as two UTF-8 bytes each.
INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryListing,
    testing::Values(ListingCase{"Empty", {}, {}},
                    ListingCase{"DriversInAnyOrder",
                                {{L"\\Device\\Serial1", REG_SZ, L"COM10"},
                                 {L"\\Device\\VCP0", REG_SZ, L"COM3"},
                                 {L"\\Device\\Serial0", REG_SZ, L"COM1"},
                                 {L"\\Device\\com0com10", REG_SZ, L"CNCA0"}},
                                {"CNCA0", "COM1", "COM3", "COM10"}},
                    ListingCase{"PortListedTwiceShowsOnce",
                                {{L"\\Device\\Serial0", REG_SZ, L"COM4"},
                                 {L"\\Device\\Serial9", REG_SZ, L"COM4"}},
                                {"COM4"}},
                    ListingCase{"OnlyStringValuesThatNameAPort",
                                {{L"\\Device\\Serial0", REG_SZ, L"COM2"},
                                 {L"\\Device\\Odd", REG_BINARY, L"COM5"},
                                 {L"\\Device\\Blank", REG_SZ, L""}},
                                {"COM2"}},
                    ListingCase{"NamesBeyondAscii",
                                {{L"\\Device\\Serial0", REG_SZ, L"Porta\u00e7\u00e3o1"}},
                                {"Porta\xc3\xa7\xc3\xa3o1"}}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST(RegistryListingOfAMissingKey, IsEmpty)
{
    EXPECT_TRUE(portsListedUnder(HKEY_CURRENT_USER, L"Software\\ZelvoTests\\Missing").empty());
}

TEST(SystemPortList, HoldsTheTestPort)
{
    // Null when the variable is not set. The ASSERT must come before the search, which compares
    // each name with this pointer as a C string.
    const char* port = std::getenv("ZELVO_TEST_PORT");
    ASSERT_NE(port, nullptr) << "ZELVO_TEST_PORT names a COM port of this machine";
    const Names listed = serialCommPorts();
    EXPECT_NE(std::find(listed.begin(), listed.end(), port), listed.end()) << port;
}

} // namespace
