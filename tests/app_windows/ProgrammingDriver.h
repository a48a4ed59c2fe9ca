#pragma once

// Working the programming dialog from a test, and reading what reached the simulator.

#include "ModalScript.h"
#include "Program.h"
#include "WindowForms.h"

#include "Crc8.h"
#include "SimulatedDevice.h"

#include <QRadioButton>

#include <array>
#include <vector>

// Items of prog_type.
enum Operation { Mixture, Reset, LearnLambdaRpm, LearnMap };

inline QRadioButton* operationItem(int item)
{
    Ui::TProgramForm& ui = ProgramForm->ui();
    return std::array{ui.prog_type_item0, ui.prog_type_item1, ui.prog_type_item2,
                      ui.prog_type_item3}[item];
}

inline QRadioButton* shareItem(int item)
{
    Ui::TProgramForm& ui = ProgramForm->ui();
    return std::array{ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                      ui.mix_values_item3, ui.mix_values_item4}[item];
}

inline bool dialogOpen()
{
    return ProgramForm->isVisible();
}

// Picks the share (while mix_values is enabled) and the operation, and presses OK.
inline void pickAndConfirm(int operation, int share = 0)
{
    shareItem(share)->click();
    operationItem(operation)->click();
    clickLater(ProgramForm->ui().button_OK);
}

// The request frames the simulator has received from the index first on, in hex.
inline QStringList framesReceived(const sim::SimulatedDevice& device, std::size_t first = 0)
{
    const auto frames = device.receivedFrames();
    QStringList hex;
    for (std::size_t i = first; i < frames.size(); ++i)
        hex << QByteArray(reinterpret_cast<const char*>(frames[i].data()),
                          qsizetype(frames[i].size()))
                   .toHex();
    return hex;
}

// A request as the tool sends it, in hex: F3, command, address high and low, count, the data
// and the CRC-8.
inline QString requestFrame(std::uint8_t command, std::uint16_t address,
                            std::vector<std::uint8_t> data)
{
    std::vector<std::uint8_t> frame{0xF3, command, std::uint8_t(address >> 8),
                                    std::uint8_t(address & 0xFF), std::uint8_t(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Crc8(frame.data(), std::uint32_t(frame.size())));
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())).toHex();
}
