#pragma once

// Working the programming dialog from a test, and reading what reached the simulator.

#include "ModalScript.h"
#include "ProgrammingDialog.h"
#include "WindowForms.h"

#include "SimulatedDevice.h"
#include "TestFrames.h"
#include "WindowsTest.h"

#include <QRadioButton>

#include <array>
#include <vector>

using Operation = ProgrammingDialog::Operation;
using enum ProgrammingDialog::Operation;

// The window tests that work the programming dialog.
class ProgrammingDriver : public WindowsTest {
protected:
    QRadioButton* operationItem(int item)
    {
        Ui::ProgrammingDialog& ui = programmingDialog().ui();
        return std::array{ui.prog_type_item0, ui.prog_type_item1, ui.prog_type_item2,
                          ui.prog_type_item3}[item];
    }

    QRadioButton* shareItem(int item)
    {
        Ui::ProgrammingDialog& ui = programmingDialog().ui();
        return std::array{ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                          ui.mix_values_item3, ui.mix_values_item4}[item];
    }

    bool dialogOpen() { return programmingDialog().isVisible(); }

    // Picks the share (while mix_values is enabled) and the operation, and presses OK.
    void pickAndConfirm(int operation, int share = 0)
    {
        shareItem(share)->click();
        operationItem(operation)->click();
        clickLater(programmingDialog().ui().button_OK);
    }
};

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

// A request as the tool sends it, in hex.
inline QString requestHex(std::uint8_t command, std::uint16_t address, const Bytes& data)
{
    const Bytes frame = requestFrame(command, address, data);
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())).toHex();
}
