#pragma once

#include "DeviceResults.h"
#include "LiveDataMap.h"
#include "SettingsBlock.h"

#include "Flow.h"
#include "InputLock.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

class DeviceSession;
class SettingsDocument;
class ProgressWindow;
class QButtonGroup;

namespace Ui {
class ProgrammingDialog;
}

// What a run of the programming dialog changed on the module.
struct ProgrammingOutcome {
    // After a mixture write: the module's block as read just before it, with the mixture
    // correction written; verified when it read back as written, else the module may hold it.
    std::optional<SettingsBytes> mixtureBlock;
    bool mixtureVerified = false;
    // The module's block did not agree with what the main window holds of it: nothing was
    // written.
    bool moduleChanged = false;
    // A reset was sent, or a learning followed to its completion or its cancel, which resets
    // too: the learnt bits 0 and 1 of the feature byte may now differ from the last Ler, also
    // when the module's reply was lost.
    bool learntMayHaveChanged = false;
};

// The programming dialog: the user picks a calibration operation and confirms it. Created
// once, so its selections persist from one opening to the next.
class ProgrammingDialog : public QDialog {
public:
    // Items of prog_type.
    enum Operation { Mixture, Reset, LearnLambdaRpm, LearnMap };

    // document: what the main window holds of the module; the mixture is written only to a module
    // that agrees with it.
    ProgrammingDialog(DeviceSession& session, const SettingsDocument& document,
                      QWidget* parent = nullptr);
    ~ProgrammingDialog() override;

    // The window that follows a learning procedure; set once, before the dialog is opened.
    void useProgressWindow(ProgressWindow& progress);

    // Opens the dialog modally until the user closes it, or the operation confirmed in it has
    // ended. The mixture is worked out from the maximum correction the module holds: it is
    // refused without a Ler on this connection, and while the window shows another one, not
    // written yet.
    ProgrammingOutcome run();

    // Ignored while an operation runs, whatever asks for it (its buttons, Esc, the title bar,
    // Alt+F4): run() reports the outcome once the dialog has closed, and the outcome is whole
    // only at the operation's end.
    void done(int result) override;

private:
    void prog_typeClick();
    void button_OKClick();
    void button_CancelClick();

    // While an operation waits for the module: the dialog's input locked and its closing
    // ignored; closed at the end.
    class Running {
    public:
        explicit Running(ProgrammingDialog& dialog);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        QPointer<ProgrammingDialog> dialog_;
        shell::InputLock lock_;
    };

    void connectSignals();
    // Why the mixture cannot be programmed now, after a message that says so; false when it can.
    bool mixtureRefused() const;
    // Asks for the operation's confirmation; true on Yes.
    bool confirmed(Operation operation) const;
    // Starts the confirmed operation, which reports its outcome and closes the dialog at its
    // end.
    void program(Operation operation);
    // The mixture byte for the share chosen written to the module after the check that it is the
    // one the main window was read from, and read back.
    shell::Flow writeMixture();
    shell::Flow resetProgramming();
    // Starts a learning procedure on the module and follows it in the progress window.
    shell::Flow learn(ProgramProcedure procedure, Learning followed, QString message);

    std::unique_ptr<Ui::ProgrammingDialog> ui_;
    DeviceSession& session_;
    const SettingsDocument& document_;
    ProgressWindow* progressWindow_ = nullptr;
    ProgrammingOutcome outcome_;
    bool running_ = false; // an operation confirmed in the dialog has not ended yet
    // The radio groups' selected items, by item number.
    QButtonGroup* progTypeItems_ = nullptr;
    QButtonGroup* mixValuesItems_ = nullptr;
};
