#include "ProgrammingDialog.h"

#include "FrameLink.h"
#include "ModuleMessages.h"
#include "ProgramModeRequest.h"
#include "ProgressWindow.h"
#include "WindowForms.h"

#include "HeldSettings.h"
#include "NumberText.h"
#include "SettingsCodec.h"

#include "ConversionError.h"
#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QButtonGroup>

#include <array>
#include <initializer_list>

namespace {

// Items of mix_values, the ethanol share.
enum Share { Share0, Share25, Share50, Share75, Share100 };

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

} // namespace

ProgrammingDialog::ProgrammingDialog(FrameLink& link, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgrammingDialog>()), link_(link)
{
    ui_->setupUi(this);
    finishSetup(this);
    progTypeItems_ = radioGroup(this, {ui_->prog_type_item0, ui_->prog_type_item1,
                                       ui_->prog_type_item2, ui_->prog_type_item3});
    mixValuesItems_ =
        radioGroup(this, {ui_->mix_values_item0, ui_->mix_values_item1, ui_->mix_values_item2,
                          ui_->mix_values_item3, ui_->mix_values_item4});
    connectSignals();
}

ProgrammingDialog::~ProgrammingDialog() = default;

void ProgrammingDialog::useProgressWindow(ProgressWindow& progress)
{
    progressWindow_ = &progress;
}

ProgrammingOutcome ProgrammingDialog::run(const std::optional<QString>& correctionLimitText,
                                          const HeldSettings& held)
{
    correctionLimitText_ = correctionLimitText;
    held_ = &held;
    outcome_ = {};
    exec();
    return outcome_;
}

void ProgrammingDialog::connectSignals()
{
    shell::connectHandler(progTypeItems_, &QButtonGroup::idToggled, this,
                          &ProgrammingDialog::prog_typeClick);
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this,
                          &ProgrammingDialog::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &ProgrammingDialog::button_CancelClick);
}

void ProgrammingDialog::prog_typeClick()
{
    ui_->mix_values->setEnabled(progTypeItems_->checkedId() == Mixture);
}

void ProgrammingDialog::button_OKClick()
{
    // Read for every operation, when there is a text, before anything is asked: a text that
    // is no number ends the click here, with the dialog still open.
    const std::optional<double> limit = correctionLimit();
    const auto operation = static_cast<Operation>(progTypeItems_->checkedId());
    if (operation == Mixture && !limit)
        shell::showMessage(QStringLiteral("Leia os ajustes (Ler) antes de programar a mistura."),
                           QStringLiteral("Aviso"));
    else if (confirmed(operation))
        program(operation, limit);
    close();
}

std::optional<double> ProgrammingDialog::correctionLimit() const
{
    if (!correctionLimitText_)
        return std::nullopt;
    const std::optional<double> limit = parseReal(*correctionLimitText_, userDecimalPoint());
    if (!limit)
        throw shell::ConversionError(
            QStringLiteral("'%1' não é um número válido").arg(*correctionLimitText_));
    return limit;
}

bool ProgrammingDialog::confirmed(Operation operation) const
{
    const QString question = QStringLiteral("Confirma Programação do Zelvo !!!!");
    // The reset cannot be undone: it is named, and Enter answers No.
    if (operation == Reset)
        return shell::showMessage(QStringLiteral("Resetar Programação: apaga a programação "
                                                 "aprendida do módulo (MAP e Sonda/RPM).\n") +
                                      question,
                                  QStringLiteral("Aviso"),
                                  shell::Buttons::YesNoDefaultNo) == QMessageBox::Yes;
    return shell::showMessage(question, QStringLiteral("Aviso"), shell::Buttons::YesNo) ==
           QMessageBox::Yes;
}

void ProgrammingDialog::button_CancelClick()
{
    close();
}

void ProgrammingDialog::program(Operation operation, std::optional<double> correctionLimit)
{
    switch (operation) {
    case Mixture:
        programMixture(*correctionLimit);
        break;
    case Reset:
        outcome_.learntMayHaveChanged = true;
        if (sendProgramMode(link_, ProgramReset))
            reportSuccess();
        else
            reportCommunicationFailure(link_.lastError(), ModuleEffect::CommandUnconfirmed);
        break;
    case LearnLambdaRpm:
        learn(ProgramLambdaRpm, Learning::LambdaRpm, QStringLiteral("Programando Sonda / RPM"));
        break;
    case LearnMap:
        learn(ProgramMap, Learning::Map, QStringLiteral("Programando Sensor MAP"));
        break;
    }
}

void ProgrammingDialog::learn(ProgramProcedure procedure, Learning followed, const QString& message)
{
    if (!sendProgramMode(link_, procedure)) {
        reportCommunicationFailure(link_.lastError(), ModuleEffect::CommandUnconfirmed);
        return;
    }
    progressWindow_->followProcedure(followed, message);
    outcome_.learntMayHaveChanged = true;
}

void ProgrammingDialog::programMixture(double correctionLimit)
{
    const double correction = mixtureCorrection(correctionLimit, mixValuesItems_->checkedId());
    const std::optional<std::uint8_t> byte = percentToByte(correction);
    if (!byte)
        throw shell::ConversionError(QStringLiteral("'%1' não é um valor inteiro válido")
                                         .arg(formatFixed(correction * 64 * 0.01, 0)));
    writeMixture(*byte);
}

void ProgrammingDialog::writeMixture(std::uint8_t mixture)
{
    SettingsBytes moduleNow{};
    if (!link_.exchangeFrame(ReadSettings, exchange::SettingsAddress, exchange::SettingsCount,
                             moduleNow)) {
        reportCommunicationFailure(link_.lastError(), ModuleEffect::Untouched);
        return;
    }
    if (!held_->agreesWith(moduleNow)) {
        outcome_.moduleChanged = true;
        reportModuleChanged();
        return;
    }
    moduleNow[settings::MixtureCorrection] = mixture;
    outcome_.mixtureBlock = moduleNow;
    std::array<std::uint8_t, exchange::MixtureCount> data{mixture};
    if (!link_.exchangeFrame(WriteSettings, exchange::MixtureAddress, exchange::MixtureCount,
                             data) ||
        !link_.exchangeFrame(ReadSettings, exchange::MixtureAddress, exchange::MixtureCount,
                             data)) {
        reportCommunicationFailure(link_.lastError(), ModuleEffect::WriteUnconfirmed);
        return;
    }
    if (data[0] != mixture) {
        outcome_.mixtureBlock->at(settings::MixtureCorrection) = data[0];
        reportReadBackDifferences({QStringLiteral("Programação da Mistura")});
        return;
    }
    outcome_.mixtureVerified = true;
    reportSuccess();
}
