// What identifies an adapter, and the one remembered from the last connection, in a settings
// store of the test's own.

#include "AdapterIdentity.h"
#include "LastAdapter.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = PortEntry::Kind;

// Follows an adapter's identity from where it is made to where it is used. adapterIdentity builds
// it from a port and its by-id name, byIdNames collects such names from a folder of links, and
// LastAdapter keeps one identity in QSettings and looks it up in a later port list. The helper
// here gives each USB adapter the same ids, 0403:6001, so the ports differ only in name, kind,
// serial number and identity.
PortEntry entry(const char* name, Kind kind, const char* serial = "", const char* identity = "")
{
    PortEntry port;
    port.name = name;
    port.kind = kind;
    port.serialNumber = serial;
    port.identity = identity;
    if (kind == Kind::UsbAdapter) {
        port.vendorId = 0x0403;
        port.productId = 0x6001;
    }
    return port;
}

struct IdentityCase {
    const char* what;
    PortEntry port;
    // The port's link name without a folder, or empty if it has no link.
    const char* byIdName;
    const char* identity;
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.what;
}

class AdapterIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(AdapterIdentity, Is)
{
    const IdentityCase& c = GetParam();
    EXPECT_EQ(adapterIdentity(c.port, c.byIdName).toStdString(), c.identity);
}

// A by-id name wins and gets the prefix "by-id/". Failing that, the ids as four hex digits each
// and the trimmed serial number are used, so " A50285BI " gives "usb/0403:6001/A50285BI". With
// neither, the identity is empty, since the ids alone would fit any adapter of the same model. A
// simulator gets none even with a serial number and a by-id name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterIdentity,
    testing::Values(
        IdentityCase{"the by-id name first", entry("ttyUSB0", Kind::UsbAdapter, "A50285BI"),
                     "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                     "by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        IdentityCase{"no by-id name: ids and serial number",
                     entry("ttyUSB3", Kind::UsbAdapter, " A50285BI "), "",
                     "usb/0403:6001/A50285BI"},
        IdentityCase{"a bare ttyUSB: nothing", entry("ttyUSB0", Kind::UsbAdapter), "", ""},
        IdentityCase{"a simulator: nothing", entry("pts/3", Kind::Simulator, "A50285BI"), "usb-x",
                     ""},
        IdentityCase{"a built-in UART: nothing", entry("ttyS0", Kind::BuiltIn), "", ""}));

TEST(ByIdNames, MapsEachLinkedPortToItsLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The target's last path part becomes the key, here "null" from /dev/null.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"),
                            folder.filePath(QStringLiteral("usb-FTDI_A50285BI-if00-port0"))));
    // The link itself can be made although "gone" does not exist; it must not appear in the
    // result.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")),
                            folder.filePath(QStringLiteral("usb-dangling-if00-port0"))));
    QFile plain(folder.filePath(QStringLiteral("not-a-link")));
    // Opening for writing is what creates the file.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const QHash<QString, QString> names = byIdNames(folder.path());
    EXPECT_EQ(names, (QHash<QString, QString>{{QStringLiteral("null"),
                                               QStringLiteral("usb-FTDI_A50285BI-if00-port0")}}));
    EXPECT_TRUE(byIdNames(folder.filePath(QStringLiteral("none"))).isEmpty());
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, and
// stores opened on path() within one test share a file.
class LastAdapterStore : public testing::Test {
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("zelvo.ini")); }
};

const PortEntry Ftdi = entry("ttyUSB1", Kind::UsbAdapter, "A50285BI", "by-id/usb-FTDI_A50285BI");

TEST_F(LastAdapterStore, KeepsOnlyAnIdentifiedAdapterAcrossStarts)
{
    {
        // This block plays the first start: the store's destructor writes its changes out at the
        // closing brace, before the second store opens the same file.
        QSettings store(path(), QSettings::IniFormat);
        LastAdapter last(store);
        EXPECT_TRUE(last.identity().isEmpty());
        EXPECT_EQ(last.indexIn({Ftdi}), -1);
        last.remember(Ftdi);
        // Neither a simulator nor a bare ttyUSB takes its place.
        last.remember(entry("pts/3", Kind::Simulator));
        last.remember(entry("ttyUSB0", Kind::UsbAdapter));
    }
    QSettings store(path(), QSettings::IniFormat);
    const LastAdapter next(store);
    EXPECT_EQ(next.identity(), Ftdi.identity);
    // Found by its identity, under whatever name its port has now.
    PortEntry renamed = Ftdi;
    renamed.name = QStringLiteral("ttyUSB4");
    EXPECT_EQ(next.indexIn({entry("ttyUSB0", Kind::UsbAdapter), renamed}), 1);
    EXPECT_EQ(next.indexIn({entry("ttyUSB0", Kind::UsbAdapter), entry("pts/3", Kind::Simulator)}),
              -1);
}

} // namespace
