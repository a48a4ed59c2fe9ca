#pragma once

// Working the programming dialog from a test.

#include "DeviceFrames.h"
#include "ModalScript.h"
#include "ProgrammingDialog.h"

#include "WindowsTest.h"

#include <QRadioButton>

#include <array>
#include <functional>

using Operation = ProgrammingDialog::Operation;
using enum ProgrammingDialog::Operation;

// The window tests that work the programming dialog.
class ProgrammingDriver : public WindowsTest {
protected:
    QRadioButton* operationItem(int item)
    {
        ProgrammingDialogWidgets& ui = programmingForm();
        return std::array{ui.prog_type_item0, ui.prog_type_item1, ui.prog_type_item2,
                          ui.prog_type_item3}[item];
    }

    QRadioButton* shareItem(int item)
    {
        ProgrammingDialogWidgets& ui = programmingForm();
        return std::array{ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                          ui.mix_values_item3, ui.mix_values_item4}[item];
    }

    bool dialogOpen() { return programmingDialog().isVisible(); }

    // Picks the share (while mix_values is enabled) and the operation, and presses OK.
    void pickAndConfirm(int operation, int share = 0)
    {
        shareItem(share)->click();
        operationItem(operation)->click();
        clickLater(programmingForm().button_OK);
    }

    // Presses Programar and runs act once the dialog is open; act ends the dialog.
    void inDialog(std::function<void()> act)
    {
        const ModalScript script({{[this] { return dialogOpen(); }, std::move(act)}});
        main().prog->click();
        QVERIFY(script.finished());
        QVERIFY(!script.timedOut());
    }

    void program(int operation, int share = 0)
    {
        inDialog([=, this] { pickAndConfirm(operation, share); });
    }

    // Ler on the connection, its live readout held so that no tick's frames follow.
    void readSettings()
    {
        BoxDriver boxes;
        main().ler->click();
        session().stopLiveReadout();
        framesBefore = windows->framesSent();
    }

    QStringList framesSinceReady() { return framesReceived(device(), framesBefore); }

    std::size_t framesBefore = 0;
};
