#pragma once

#include "LiveDataMap.h"

#include <QDialog>

#include <memory>

#include <QString>

#include <cstdint>
#include <optional>

class FrameLink;
class ProgressWindow;
class QButtonGroup;

namespace Ui {
class ProgrammingDialog;
}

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
    // correction in percent as the main window shows it, read when OK is pressed. Returns the
    // mixture correction byte written to the device, if one was.
    std::optional<std::uint8_t> run(const QString& correctionLimitText);

    Ui::ProgrammingDialog& ui() { return *ui_; }

    void prog_typeClick();
    void button_OKClick();
    void button_CancelClick();

private:
    void connectSignals();
    // Carries out the confirmed operation and reports its outcome; correctionLimit is the
    // maximum correction in percent.
    void program(double correctionLimit);
    void programMixture(double correctionLimit);
    // Starts a learning procedure on the device and follows it in the progress window.
    void learn(ProgramProcedure procedure, Learning followed, const QString& message);

    std::unique_ptr<Ui::ProgrammingDialog> ui_;
    FrameLink& link_;
    ProgressWindow* progressWindow_ = nullptr;
    QString correctionLimitText_;
    std::optional<std::uint8_t> mixtureWritten_;
    // The radio groups' selected items, by item number.
    QButtonGroup* progTypeItems_ = nullptr;
    QButtonGroup* mixValuesItems_ = nullptr;
};
