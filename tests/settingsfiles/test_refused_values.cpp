// The values check of opened files: what the fields would refuse is named with its value and
// range; what Ler shows for a value the fields accepted passes.

#include "RefusedValues.h"
#include "SettingsFileSamples.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>; // offset, value

// One row of the table: the bytes to change in an accepted block, and the messages refusedValues
// must then give. The rows at the end of the file reach the single test body through GetParam, so
// a new case needs only a new row.
struct ValuesCase {
    const char* what;
    // A value of two bytes is listed low byte first: {4, 0xA8}, {5, 0x61} is the idle period
    // 0x61A8, or 25000, which reads as 1500 RPM. A longer period is a slower idle, so 0xF424
    // (62500) reads as 600 RPM.
    Bytes changed;
    std::vector<const char*> refused; // the lines expected, in order; none when accepted
};

class RefusedValues : public testing::TestWithParam<ValuesCase> {};

// Runs once for each row and builds its own block, so no row sees the changes of another.
TEST_P(RefusedValues, NamedWithValueAndRange)
{
    const ValuesCase& c = GetParam();
    // Starting from accepted settings leaves the changed bytes as the only possible cause of a
    // refusal; the row without changes checks this base itself. One byte can also move another
    // field's range: the correction limit at offset 3 is the upper bound of the mixture at offset
    // 14.
    SettingsBytes block = acceptedSettings();
    for (const auto& [offset, value] : c.changed)
        block[offset] = value;
    QStringList expected;
    // The expected lines hold accented letters and are decoded as UTF-8.
    for (const char* line : c.refused)
        expected.append(QString::fromUtf8(line));
    // The whole list is compared, so a missing, additional or reordered line fails, and an
    // accepted block must give an empty list. The comma passed here is the one in texts such as
    // "62,5 %".
    EXPECT_EQ(refusedValues(block, u','), expected);
}

// Percentages move in steps of 1.5625: 6 is 9.375 and passes where the minimum is 10, while 5 is
// 7.8125 and is refused. Temperatures run backwards, a smaller byte being hotter: 45 passes as the
// upper bound of 60 C, 44 is 61 C and 0 reads 1990 C. With every value at zero, the fields whose
// range starts at 0 stay silent and the other eight are named, not in order of offset. Tests are
// named by row index, so a row inserted midway renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedValues,
    testing::Values(
        ValuesCase{"a new device", {}, {}},
        // Values that Ler shows outside the range for values the fields accepted.
        ValuesCase{"10 % read back as 9.375", {{3, 6}, {14, 6}, {21, 6}}, {}},
        ValuesCase{"200.5 us read back as 201.6, not an integer", {{18, 252}, {19, 0}}, {}},
        ValuesCase{"100 C read back as 102", {{15, 14}}, {}},
        ValuesCase{"10 s stored as 48 and read back as 10", {{24, 48}}, {}},
        ValuesCase{"the bounds", {{12, 0x0E}, {13, 0x13}, {17, 91}, {16, 45}, {22, 51}}, {}},
        ValuesCase{"idle 1500", {{4, 0xA8}, {5, 0x61}}, {}},
        ValuesCase{"idle 600", {{4, 0x24}, {5, 0xF4}}, {}},
        // And past them.
        ValuesCase{"4001 ms",
                   {{12, 0x0F}, {13, 0x13}},
                   {"Tempo Injec.: 4001 ms está fora da faixa de 0 a 4000 ms."}},
        ValuesCase{"62.5 %", {{3, 40}}, {"Correção Máx.: 62,5 % está fora da faixa de 10 a 50 %."}},
        ValuesCase{
            "mixture above the correction limit",
            {{3, 20}, {14, 21}},
            {"Mist. Inicial: 32,8125 % está fora da faixa de 10 a 31,25 % (Correção Máx.)."}},
        ValuesCase{
            "mixture above a limit shown as 9.375",
            {{3, 6}, {14, 7}},
            {"Mist. Inicial: 10,9375 % está fora da faixa de 10 a 9,375 % (Correção Máx.)."}},
        ValuesCase{"mixture below 10 %",
                   {{14, 5}},
                   {"Mist. Inicial: 7,8125 % está fora da faixa de 10 a 50 % (Correção Máx.)."}},
        ValuesCase{"a zeroed temperature",
                   {{17, 0}},
                   {"Temp. Máx. (Partida à Frio): 1990 C está fora da faixa de 15 a 35 C."}},
        ValuesCase{"61 C",
                   {{16, 44}},
                   {"Temp. Máx. (Aquecimento): 61 C está fora da faixa de 35 a 60 C."}},
        ValuesCase{"var_inicial 199.2 us",
                   {{18, 249}},
                   {"Variação Minima: 199,2 us está fora da faixa de 200 a 15000 us."}},
        ValuesCase{
            "1019 mV", {{22, 52}}, {"Valor Lambda: 1019 mV está fora da faixa de 0 a 1000 mV."}},
        ValuesCase{"1019 shown as V",
                   {{0, 0x20}, {22, 52}},
                   {"Valor Lambda: 1019 V está fora da faixa de 0 a 1000 V."}},
        ValuesCase{"53.55 s", {{24, 255}}, {"Tempo Ajuste: 53 s está fora da faixa de 10 a 50 s."}},
        ValuesCase{"21.875 %",
                   {{20, 14}},
                   {"Tempo Extra a 20ms: 21,875 % está fora da faixa de 0 a 20 %."}},
        ValuesCase{
            "11.5 %", {{21, 7}}, {"Injeção Extra: 10,9375 % está fora da faixa de 0 a 10 %."}},
        ValuesCase{"idle period 0",
                   {{4, 0}, {5, 0}},
                   {"RPM Lenta: 0 RPM está fora da faixa de 600 a 1500 RPM."}},
        ValuesCase{"idle 1506",
                   {{4, 0x44}, {5, 0x61}},
                   {"RPM Lenta: 1506 RPM está fora da faixa de 600 a 1500 RPM."}},
        ValuesCase{"every value at zero",
                   {{3, 0},
                    {4, 0},
                    {5, 0},
                    {12, 0},
                    {13, 0},
                    {14, 0},
                    {15, 0},
                    {16, 0},
                    {17, 0},
                    {18, 0},
                    {19, 0},
                    {20, 0},
                    {21, 0},
                    {22, 0},
                    {23, 0},
                    {24, 0}},
                   {"Mist. Inicial: 0 % está fora da faixa de 10 a 0 % (Correção Máx.).",
                    "Temp. Máx. (Partida à Frio): 1990 C está fora da faixa de 15 a 35 C.",
                    "Temp. Máx. (Aquecimento): 1990 C está fora da faixa de 35 a 60 C.",
                    "Correção Máx.: 0 % está fora da faixa de 10 a 50 %.",
                    "Temperatura Máx.: 1990 C está fora da faixa de 0 a 100 C.",
                    "Tempo Ajuste: 0 s está fora da faixa de 10 a 50 s.",
                    "Variação Minima: 0 us está fora da faixa de 200 a 15000 us.",
                    "RPM Lenta: 0 RPM está fora da faixa de 600 a 1500 RPM."}}),
    [](const testing::TestParamInfo<ValuesCase>& info) { return std::to_string(info.index); });

} // namespace
