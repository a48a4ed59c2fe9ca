// What the port box's tooltip tells about each port.

#include "PortDetails.h"

#include <gtest/gtest.h>

namespace {

// Fills a PortEntry from each row and compares the text portDetails makes of it, which has one
// labelled line for each detail known.
struct DetailsCase {
    const char* what;
    PortEntry::Kind kind;
    QString maker;
    QString product;
    QString serialNumber;
    QString expected;
};

class PortDetails : public testing::TestWithParam<DetailsCase> {};

TEST_P(PortDetails, Are)
{
    const DetailsCase& c = GetParam();
    PortEntry port;
    // The same for every row, and absent from every expected text.
    port.name = "ttyUSB0";
    port.kind = c.kind;
    port.maker = c.maker;
    port.product = c.product;
    port.serialNumber = c.serialNumber;
    // Compared as std::string so that GoogleTest prints readable text on failure.
    EXPECT_EQ(portDetails(port).toStdString(), c.expected.toStdString()) << c.what;
}

using Kind = PortEntry::Kind;

// A blank field drops its whole line: a serial number of " " leaves two lines and no newline at
// the end. A simulator gets a fixed text instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortDetails,
    testing::Values(
        DetailsCase{"everything known", Kind::UsbAdapter, "FTDI", "FT232R USB UART", "A10K1234",
                    "Fabricante: FTDI\nProduto: FT232R USB UART\nNº de série: A10K1234"},
        DetailsCase{"no serial number, blanks trimmed", Kind::UsbAdapter, "1a86 ", "USB Serial",
                    " ", "Fabricante: 1a86\nProduto: USB Serial"},
        DetailsCase{"nothing known", Kind::BuiltIn, "", "", "", ""},
        DetailsCase{"a simulator", Kind::Simulator, "", "", "", "Simulador do Zelvo (zelvo-sim)"}));

} // namespace
