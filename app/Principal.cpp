/*
 * Builds the main window, routes its buttons and check boxes to their handlers, and opens or
 * closes the device operations after the port window has run. The constructor creates the widgets
 * first, because both connect steps reach them through ui_. From then on control arrives from the
 * event loop, as a click or a timer tick, and the handlers share the settings block, the feature
 * bits and the readout timer.
 */
#include "Principal.h"

#include "Porta_serial.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

#include "CheckBoxClick.h"
#include "FocusTracker.h"
#include "FormSetup.h"
#include "GuardedConnect.h"
#include "Timer.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
    focus_ = new shell::FocusTracker(this);
    Timer_Read = shell::makeTimer(this, &TMainForm::Timer_ReadTimer);
    connectSignals();
    connectEntryChecks();
}

TMainForm::~TMainForm() = default;

void TMainForm::connectSignals()
{
    using shell::connectClick;
    using shell::connectHandler;
    connectHandler(ui_->config, &QToolButton::clicked, this, &TMainForm::configClick);
    connectHandler(ui_->sair, &QToolButton::clicked, this, &TMainForm::sairClick);
    connectHandler(ui_->ler, &QToolButton::clicked, this, &TMainForm::lerClick);
    connectHandler(ui_->gravar, &QToolButton::clicked, this, &TMainForm::gravarClick);
    connectHandler(ui_->prog, &QToolButton::clicked, this, &TMainForm::progClick);
    connectClick(ui_->heat_en, this, &TMainForm::heat_enClick);
    connectClick(ui_->acel_rapida_en, this, &TMainForm::acel_rapida_enClick);
    connectClick(ui_->sonda_en, this, &TMainForm::sonda_enClick);
    connectClick(ui_->banda_larga, this, &TMainForm::banda_largaClick);
    connectHandler(ui_->rpmdown, &QPushButton::clicked, this, &TMainForm::rpmdownClick);
    connectHandler(ui_->rpmup, &QPushButton::clicked, this, &TMainForm::rpmupClick);
    connectHandler(ui_->rpm_cal_button, &QPushButton::clicked, this,
                   &TMainForm::rpm_cal_buttonClick);
}

void TMainForm::mixtureWritten(std::uint8_t byte)
{
    SettingsBlock[settings::MixtureCorrection] = byte;
}

void TMainForm::configClick()
{
    // The live timer keeps running while the port window is open.
    Form2->exec();
    // Form2->exec() returns only once the port window has closed, so this tests the outcome of
    // that visit.
    if (Form2->deviceAnswered()) {
        // Success leaves gravar as it was and does not start the readout timer.
        ui_->prog->setEnabled(true);
        ui_->ler->setEnabled(true);
    } else {
        ui_->prog->setEnabled(false);
        ui_->ler->setEnabled(false);
        ui_->gravar->setEnabled(false);
        // Without an answering device, each further tick would attempt an exchange and end in the
        // failure message.
        Timer_Read->stop();
    }
}

void TMainForm::sairClick()
{
    close();
}
