#pragma once

#include "LiveDataMap.h"
#include "SettingsBlock.h"

#include <QDialog>

#include <memory>

#include <QString>

#include <cstdint>
#include <optional>

class FrameLink;
class HeldSettings;
class ProgressWindow;
class QButtonGroup;

namespace Ui {
class ProgrammingDialog;
}

// What a run of the programming dialog changed on the device.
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
    // when the device's reply was lost.
    bool learntMayHaveChanged = false;
};

// The programming dialog: the user picks a calibration operation and confirms it. Created
// once, so its selections persist from one opening to the next.
class ProgrammingDialog : public QDialog {
public:
    // Items of prog_type.
    enum Operation { Mixture, Reset, LearnLambdaRpm, LearnMap };

    explicit ProgrammingDialog(FrameLink& link, QWidget* parent = nullptr);
    ~ProgrammingDialog() override;

    // The window that follows a learning procedure; set once, before the dialog is opened.
    void useProgressWindow(ProgressWindow& progress);

    // Opens the dialog modally until the user closes it. correctionLimitText is the maximum
    // correction in percent as the main window shows it, read when OK is pressed; nothing when
    // no Ler on this connection has filled it, and the mixture is then refused. held is what
    // the main window holds of the module: the mixture is written only to a module that agrees.
    ProgrammingOutcome run(const std::optional<QString>& correctionLimitText,
                           const HeldSettings& held);

    Ui::ProgrammingDialog& ui() { return *ui_; }

    void prog_typeClick();
    void button_OKClick();
    void button_CancelClick();

private:
    void connectSignals();
    // The maximum correction in percent; nothing without a text. A text that is no number
    // throws.
    std::optional<double> correctionLimit() const;
    // Asks for the operation's confirmation; true on Yes.
    bool confirmed(Operation operation) const;
    // Carries out the confirmed operation and reports its outcome; correctionLimit is the
    // maximum correction in percent, there for the mixture.
    void program(Operation operation, std::optional<double> correctionLimit);
    void programMixture(double correctionLimit);
    // The mixture byte written to the module after the check that it is the one the main window
    // was read from, and read back.
    void writeMixture(std::uint8_t mixture);
    // Starts a learning procedure on the device and follows it in the progress window.
    void learn(ProgramProcedure procedure, Learning followed, const QString& message);

    std::unique_ptr<Ui::ProgrammingDialog> ui_;
    FrameLink& link_;
    ProgressWindow* progressWindow_ = nullptr;
    std::optional<QString> correctionLimitText_;
    const HeldSettings* held_ = nullptr;
    ProgrammingOutcome outcome_;
    // The radio groups' selected items, by item number.
    QButtonGroup* progTypeItems_ = nullptr;
    QButtonGroup* mixValuesItems_ = nullptr;
};
