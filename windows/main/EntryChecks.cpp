// The exit checks of the eleven settings fields: a text that is no number, or a number out of
// range, is answered with the field's message and replaced by the text it had on entry.

#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "NumberText.h"

#include "ConversionError.h"
#include "FocusTracker.h"
#include "MessageBox.h"

#include <algorithm>
#include <optional>

namespace {

enum class Kind { Integer, Real };

struct EntryRule {
    SettingField field;
    Kind kind;
    double low;
    double high; // porc_mistura: bounded by limite_corr instead
    const char* parseMessage;
    const char* rangeMessage;
};

constexpr EntryRule EntryRules[] = {
    {SettingField::tempo_partida, Kind::Integer, 0, 4000, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 4000!"},
    {SettingField::temp_max_cold, Kind::Integer, 15, 35, "Valor Incorreto!",
     "Os valores devem estar entre 15 e 35!"},
    {SettingField::porc_mistura, Kind::Real, 10, 0, "Valor Incorreto!",
     "Os valores devem estar entre 10 e a Correção Máxima em %!"},
    {SettingField::injecao_extra, Kind::Real, 0, 10, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 10!"},
    {SettingField::temp_max_extra, Kind::Integer, 35, 60, "Valor Incorreto!",
     "Os valores devem estar entre 35 e 60!"},
    {SettingField::limite_corr, Kind::Real, 10, 50, "Valor Incorreto!",
     "Os valores devem estar entre 10 e 50!"},
    {SettingField::temp_corr, Kind::Integer, 0, 100, "Valores Incorretos!",
     "Os valores devem estar entre 0 e 100!"},
    {SettingField::var_inicial, Kind::Integer, 200, 15000, "Valor Incorreto!",
     "Os valores devem estar entre 200 e 15000!"},
    {SettingField::tempo_extra, Kind::Real, 0, 20, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 20!"},
    {SettingField::tempo_ajuste, Kind::Integer, 10, 50, "Valor Incorreto!",
     "Os valores devem estar entre 10 e 50!"},
    {SettingField::valor_lambda, Kind::Integer, 0, 1000, "Valor Incorreto",
     "Os valores devem estar entre 0 e 1000!"},
};

// Reals are compared as the single-precision value they round to, so that equal texts such as
// "33.4" in porc_mistura and limite_corr always pass.
std::optional<double> entryValue(Kind kind, const QString& text)
{
    if (kind == Kind::Integer)
        return parseInteger(text);
    const std::optional<double> real = parseReal(text, userDecimalPoint());
    if (!real)
        return std::nullopt;
    return static_cast<double>(static_cast<float>(*real));
}

double realOrThrow(const QString& text)
{
    const std::optional<double> value = parseReal(text, userDecimalPoint());
    if (!value)
        throw shell::ConversionError(QStringLiteral("'%1' não é um número válido").arg(text));
    return *value;
}

} // namespace

void MainWindow::connectEntryChecks()
{
    for (const EntryRule& rule : EntryRules) {
        QLineEdit* edit = settingEdit(*ui_, rule.field);
        focus_->onEnter(edit, [this, edit] {
            savedFieldText_ = edit->text();
            uncheckedField_ = edit;
        });
        focus_->onExit(edit, [this, field = rule.field] { checkEntry(field); });
    }
}

bool MainWindow::checkFieldUnderEdit()
{
    if (uncheckedField_ == nullptr)
        return true;
    const auto field =
        std::find_if(std::begin(AllSettingFields), std::end(AllSettingFields),
                     [this](SettingField f) { return settingEdit(*ui_, f) == uncheckedField_; });
    return checkEntry(*field);
}

bool MainWindow::checkEntry(SettingField field)
{
    const EntryRule& rule = *std::find_if(std::begin(EntryRules), std::end(EntryRules),
                                          [field](const EntryRule& r) { return r.field == field; });
    QLineEdit* edit = settingEdit(*ui_, field);
    if (uncheckedField_ == edit)
        uncheckedField_ = nullptr;

    const std::optional<double> value = entryValue(rule.kind, edit->text());
    if (!value) {
        shell::showMessage(QString::fromUtf8(rule.parseMessage), QStringLiteral("Erro!"));
        edit->setText(savedFieldText_);
        return false;
    }
    const auto upperBound = [&]() -> double {
        if (field == SettingField::porc_mistura)
            return static_cast<float>(realOrThrow(ui_->limite_corr->text()));
        return rule.high;
    };
    if (*value < rule.low || *value > upperBound()) {
        shell::showMessage(QString::fromUtf8(rule.rangeMessage), QStringLiteral("Aviso!"));
        edit->setText(savedFieldText_);
        return false;
    }
    if (field == SettingField::limite_corr &&
        realOrThrow(ui_->porc_mistura->text()) > realOrThrow(ui_->limite_corr->text()))
        ui_->porc_mistura->setText(ui_->limite_corr->text());
    return true;
}
