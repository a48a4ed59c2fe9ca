#include "Principal.h"

#include "Porta_serial.h"
#include "WindowForms.h"

#include "FocusTracker.h"
#include "FormSetup.h"
#include "GuardedConnect.h"
#include "Timer.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
    focus_ = new shell::FocusTracker(this);
    Timer_Read = shell::makeTimer(this, [] {});
    connectSignals();
}

TMainForm::~TMainForm() = default;

void TMainForm::connectSignals()
{
    shell::connectHandler(ui_->config, &QToolButton::clicked, this, &TMainForm::configClick);
    shell::connectHandler(ui_->sair, &QToolButton::clicked, this, &TMainForm::sairClick);
}

void TMainForm::configClick()
{
    // The live timer keeps running while the port window is open.
    Form2->exec();
    if (Form2->deviceAnswered()) {
        ui_->prog->setEnabled(true);
        ui_->ler->setEnabled(true);
    } else {
        ui_->prog->setEnabled(false);
        ui_->ler->setEnabled(false);
        ui_->gravar->setEnabled(false);
        Timer_Read->stop();
    }
}

void TMainForm::sairClick()
{
    close();
}
