#pragma once

#include "LiveDataMap.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class TProgramZelvoForm;
}

// The progress window of a learning procedure: polls the device until it reports completion
// or the user cancels. Created once and reused for every procedure.
class TProgramZelvoForm : public QDialog {
public:
    explicit TProgramZelvoForm(QWidget* parent = nullptr);
    ~TProgramZelvoForm() override;

    Ui::TProgramZelvoForm& ui() { return *ui_; }
    QTimer* timer1() const { return Timer1; }

    // Follows the procedure that the device has just started: shows message, polls every
    // 500 ms and returns once the device reports completion or the user has cancelled.
    void followProcedure(Learning procedure, const QString& message);

    void Timer1Timer();
    void button_CancelClick();

    // Escape and the window manager's close request do nothing: closing any other way than
    // by Cancel or completion would leave the device learning and Timer1 polling behind a
    // hidden window.
    void reject() override;

private:
    void showSensors(const LiveWindowBytes& window72);
    // Stops polling and hides the prompts, so that the next procedure starts without them.
    void endProcedure();

    std::unique_ptr<Ui::TProgramZelvoForm> ui_;
    QTimer* Timer1 = nullptr;
    Learning Tag = Learning::LambdaRpm;
};

extern TProgramZelvoForm* ProgramZelvoForm;
