/*
 * Turns the selected operation, the ethanol share and the main window's correction limit into an
 * exchange with the device. The OK handler reads the limit, asks for confirmation and hands over
 * to program, which branches on the operation. A mixture is written as a single setting byte, a
 * reset goes out as a mode command, and the two learning operations continue in the progress
 * window once the device has acknowledged. Numbers that cannot be used leave as a ConversionError,
 * while failed exchanges end in the failure message.
 */
#include "Program.h"

#include "Porta_serial.h"
#include "Principal.h"
#include "ProgramMode.h"
#include "WindowForms.h"
#include "ZelvoProgram.h"

#include "NumberText.h"
#include "SettingsCodec.h"

#include "ConversionError.h"
#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QButtonGroup>

#include <array>
#include <initializer_list>

TProgramForm* ProgramForm = nullptr;

namespace {

// Items of prog_type.
enum Operation { Mixture, Reset, LearnLambdaRpm, LearnMap };

// Items of mix_values, the ethanol share.
enum Share { Share0, Share25, Share50, Share75, Share100 };

// Ids count up from 0 in the order of the list, so the buttons must be passed in the order of the
// Operation or Share enumerators that checkedId is later compared with. The owner deletes the
// group.
QButtonGroup* radioGroup(QObject* owner, std::initializer_list<QAbstractButton*> items)
{
    auto* group = new QButtonGroup(owner);
    int item = 0;
    for (QAbstractButton* button : items)
        group->addButton(button, item++);
    return group;
}

// The correction, in percent, that the device applies at the share with the maximum
// correction limit. The ends are 1 and limit - 1, not 0 and limit.
double mixtureCorrection(double limit, int share)
{
    // With a limit of 40 the five shares give 1, 10, 20, 30 and 39 percent.
    switch (share) {
    case Share0:
        return 1.0;
    case Share25:
        return limit * 0.25;
    case Share50:
        return limit * 0.5;
    case Share75:
        return limit * 0.75;
    default: // Share100
        return limit - 1.0;
    }
}

void reportSuccess()
{
    shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Programação"));
}

void reportFailure()
{
    shell::showMessage(QStringLiteral("Falha na Comunicação"), QStringLiteral("Falha"));
}

// Starts a learning procedure on the device and follows it in the progress window.
void learn(ProgramProcedure procedure, Learning followed, const QString& message)
{
    // followProcedure returns only when the progress window has closed, and that window reports
    // the outcome itself, so success needs no message here.
    if (sendProgramMode(procedure))
        ProgramZelvoForm->followProcedure(followed, message);
    else
        reportFailure();
}

} // namespace

TProgramForm::TProgramForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TProgramForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
    progTypeItems_ = radioGroup(this, {ui_->prog_type_item0, ui_->prog_type_item1,
                                       ui_->prog_type_item2, ui_->prog_type_item3});
    mixValuesItems_ =
        radioGroup(this, {ui_->mix_values_item0, ui_->mix_values_item1, ui_->mix_values_item2,
                          ui_->mix_values_item3, ui_->mix_values_item4});
    // This has to follow the creation of progTypeItems_, which is the sender of one of the
    // connections.
    connectSignals();
}

TProgramForm::~TProgramForm() = default;

void TProgramForm::connectSignals()
{
    // A change of selection toggles two buttons and so runs the handler twice; it reads checkedId
    // instead of the toggled id, which makes the repeat harmless.
    shell::connectHandler(progTypeItems_, &QButtonGroup::idToggled, this,
                          &TProgramForm::prog_typeClick);
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this,
                          &TProgramForm::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &TProgramForm::button_CancelClick);
}

void TProgramForm::prog_typeClick()
{
    ui_->mix_values->setEnabled(progTypeItems_->checkedId() == Mixture);
}

void TProgramForm::button_OKClick()
{
    // Read for every operation, before anything is asked: a text that is no number ends the
    // click here, with the dialog still open.
    const QString limitText = MainForm->ui().limite_corr->text();
    const std::optional<double> limit = parseReal(limitText, userDecimalPoint());
    if (!limit)
        throw shell::ConversionError(QStringLiteral("'%1' não é um número válido").arg(limitText));

    if (shell::showMessage(QStringLiteral("Confirma Programação do Zelvo !!!!"),
                           QStringLiteral("Aviso"), shell::Buttons::YesNo) == QMessageBox::Yes)
        program(*limit);
    // Reached after a No and after a reported failure too. An exception from program skips it, so
    // the dialog then stays open.
    close();
}

void TProgramForm::button_CancelClick()
{
    close();
}

void TProgramForm::program(double correctionLimit)
{
    switch (progTypeItems_->checkedId()) {
    case Mixture:
        programMixture(correctionLimit);
        break;
    case Reset:
        if (sendProgramMode(ProgramReset))
            reportSuccess();
        else
            reportFailure();
        break;
    case LearnLambdaRpm:
        learn(ProgramLambdaRpm, Learning::LambdaRpm, QStringLiteral("Programando Sonda / RPM"));
        break;
    case LearnMap:
        learn(ProgramMap, Learning::Map, QStringLiteral("Programando Sensor MAP"));
        break;
    }
}

void TProgramForm::programMixture(double correctionLimit)
{
    const double correction = mixtureCorrection(correctionLimit, mixValuesItems_->checkedId());
    const std::optional<std::uint8_t> byte = percentToByte(correction);
    // Thrown before anything is sent. The text quotes the correction in 64ths rather than in
    // percent: 500 percent appears as 500 * 64 * 0.01 = 320.
    if (!byte)
        throw shell::ConversionError(QStringLiteral("'%1' não é um valor inteiro válido")
                                         .arg(formatFixed(correction * 64 * 0.01, 0)));
    std::array<std::uint8_t, exchange::MixtureCount> data{*byte};
    if (!Form2->ExchangeFrame(WriteSettings, exchange::MixtureAddress, exchange::MixtureCount,
                              data)) {
        // Returning here keeps mixtureWritten from recording a value that the device did not
        // acknowledge.
        reportFailure();
        return;
    }
    // Gravar sends the whole copy: without this it would put the old mixture back.
    MainForm->mixtureWritten(*byte);
    reportSuccess();
}
