// The changes a write makes and the values a read-back finds different, in the window's words.

#include "QtPrinters.h"
#include "SettingChanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>; // offset, value

// The simulator's new device.
constexpr SettingsBytes Device = {0x03, 0x5A, 16,   32,   0x56, 0xAC, 0x0C, 0x22, 0x38,
                                  0x4E, 0x64, 0x7A, 0xC4, 0x04, 24,   91,   91,   131,
                                  0xFA, 0x00, 0,    6,    23,   0x03, 238};

SettingsBytes changed(const Bytes& bytes)
{
    // Starts from a fresh copy of Device, so the cases do not build on one another.
    SettingsBytes block = Device;
    for (const auto& [offset, value] : bytes)
        block[offset] = value;
    return block;
}

// UTF-8 decoding is needed for the accented letters and the arrow in the expected lines.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

TEST(SettingChanges, OneLineAValueTheWriteChanges)
{
    // Bytes 12 and 13 go from 1220 to 1464 counts, about 0.82 ms each, hence 1000 to 1200. The
    // period 0xF424 is 62500, or 600 RPM at factor 1. In the third case 0x63 adds bits 5 and 6 to
    // 0x03; their lines follow the lambda value although byte 0 comes first in the block.
    const struct {
        Bytes after;
        QStringList expected;
    } cases[] = {
        {{}, {}},
        {{{12, 0xB8}, {13, 0x05}}, lines({"Tempo Injec.: 1000 → 1200 ms"})},
        {{{4, 0x24}, {5, 0xF4}, {14, 26}},
         lines({"RPM Lenta: 850 → 600 RPM", "Mist. Inicial: 37,5 → 40,625 %"})},
        {{{0, 0x63}, {22, 26}},
         lines({"Valor Lambda: 450 → 509 V", "Aceleração Rápida: desligado → ligado",
                "WideBand Sensor: desligado → ligado"})},
        // What no installer sets is not listed: a write never changes it.
        {{{1, 0}, {23, 0}, {0, 0x00}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingChanges(Device, changed(c.after), u','), c.expected);
}

TEST(SettingChanges, ReadBackDifferencesByName)
{
    // One differing byte is enough to name a two-byte value, as byte 13 or byte 5 shows. In byte 0
    // the changed bit decides: 0x83 differs in bit 7 and 0x01 in bit 1, which both have names,
    // while 0x0B differs in bit 3 and falls back to the offset, as bytes 2 and 23 do.
    const struct {
        Bytes readBack;
        QStringList expected;
    } cases[] = {
        {{}, {}},
        {{{13, 0x05}}, lines({"Tempo Injec."})},
        {{{18, 0xFB}, {5, 0xAD}, {0, 0x83}},
         lines({"Variação Minima", "RPM Lenta", "Aquecimendo do motor"})},
        {{{0, 0x01}}, lines({"Sonda/Lenta Progr."})},
        {{{0, 0x0B}, {2, 17}, {23, 0}}, lines({"byte 0", "byte 2", "byte 23"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(differingValues(Device, changed(c.readBack)), c.expected);
}

} // namespace
