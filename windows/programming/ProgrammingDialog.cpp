#include "ProgrammingDialog.h"

#include "DeviceSession.h"
#include "ModuleMessages.h"
#include "ModuleModel.h"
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

ProgrammingDialog::ProgrammingDialog(DeviceSession& session, const ModuleModel& model,
                                     QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgrammingDialog>()), session_(session),
      model_(model)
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

ProgrammingOutcome ProgrammingDialog::run(const std::optional<QString>& correctionLimitText)
{
    correctionLimitText_ = correctionLimitText;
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
    if (operation == Mixture && !limit) {
        shell::showMessage(QStringLiteral("Leia os ajustes (Ler) antes de programar a mistura."),
                           QStringLiteral("Aviso"));
    } else if (confirmed(operation)) {
        program(operation, limit);
        return;
    }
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

ProgrammingDialog::Running::~Running()
{
    if (dialog_)
        dialog_->close();
}

void ProgrammingDialog::program(Operation operation, std::optional<double> correctionLimit)
{
    switch (operation) {
    case Mixture:
        writeMixture(mixtureByte(*correctionLimit));
        break;
    case Reset:
        resetProgramming();
        break;
    case LearnLambdaRpm:
        learn(ProgramLambdaRpm, Learning::LambdaRpm, QStringLiteral("Programando Sonda / RPM"));
        break;
    case LearnMap:
        learn(ProgramMap, Learning::Map, QStringLiteral("Programando Sensor MAP"));
        break;
    }
}

shell::Flow ProgrammingDialog::resetProgramming()
{
    const Running running(*this);
    outcome_.learntMayHaveChanged = true;
    if (const RequestOutcome reset = co_await session_.programMode(ProgramReset); reset.ok)
        reportSuccess();
    else
        reportCommunicationFailure(reset.error, ModuleEffect::CommandUnconfirmed);
}

shell::Flow ProgrammingDialog::learn(ProgramProcedure procedure, Learning followed, QString message)
{
    const Running running(*this);
    if (const RequestOutcome started = co_await session_.programMode(procedure); !started.ok) {
        reportCommunicationFailure(started.error, ModuleEffect::CommandUnconfirmed);
        co_return;
    }
    outcome_.learntMayHaveChanged = true;
    progressWindow_->followProcedure(followed, message);
}

std::uint8_t ProgrammingDialog::mixtureByte(double correctionLimit) const
{
    const double correction = mixtureCorrection(correctionLimit, mixValuesItems_->checkedId());
    const std::optional<std::uint8_t> byte = percentToByte(correction);
    if (!byte)
        throw shell::ConversionError(QStringLiteral("'%1' não é um valor inteiro válido")
                                         .arg(formatFixed(correction * 64 * 0.01, 0)));
    return *byte;
}

shell::Flow ProgrammingDialog::writeMixture(std::uint8_t mixture)
{
    const Running running(*this);
    const SettingsRead moduleNow = co_await session_.readSettings();
    if (!moduleNow.ok) {
        reportCommunicationFailure(moduleNow.error, ModuleEffect::Untouched);
        co_return;
    }
    if (!model_.held().agreesWith(moduleNow.bytes)) {
        outcome_.moduleChanged = true;
        reportModuleChanged();
        co_return;
    }
    SettingsBytes block = moduleNow.bytes;
    block[settings::MixtureCorrection] = mixture;
    outcome_.mixtureBlock = block;
    RequestOutcome exchanged = co_await session_.writeMixture(mixture);
    std::optional<std::uint8_t> readBack;
    if (exchanged.ok) {
        const MixtureRead read = co_await session_.readMixture(mixture);
        exchanged = read;
        readBack = read.bytes;
    }
    if (!exchanged.ok) {
        reportCommunicationFailure(exchanged.error, ModuleEffect::WriteUnconfirmed);
        co_return;
    }
    if (*readBack != mixture) {
        outcome_.mixtureBlock->at(settings::MixtureCorrection) = *readBack;
        reportReadBackDifferences({QStringLiteral("Programação da Mistura")});
        co_return;
    }
    outcome_.mixtureVerified = true;
    reportSuccess();
}
