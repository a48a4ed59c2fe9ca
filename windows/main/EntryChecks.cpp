// The exit checks of the eleven settings fields: a text that is no number, or a number out of
// range, is answered with the field's message and replaced by the text it had on entry. A
// grouped thousand ("1.000" where the user writes a comma) gets a message of its own: the
// field cannot know which of two numbers was meant.

#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "NumberText.h"
#include "SettingRules.h"

#include "ConversionError.h"
#include "FocusTracker.h"
#include "MessageBox.h"

#include <optional>

namespace {

double realOrThrow(const QString& text)
{
    const std::optional<double> value = parseReal(text, userDecimalPoint());
    if (!value)
        throw shell::ConversionError(QStringLiteral("'%1' não é um número válido").arg(text));
    return *value;
}

// "Valor Ambíguo! "1.000" pode ser 1000 ou 1."
QString ambiguityMessage(const QString& text, QChar decimalPoint)
{
    const QString trimmed = text.trimmed();
    const QString whole = QString(trimmed).remove(decimalPoint == u'.' ? u',' : u'.');
    const double decimal = parseReal(QString(whole).insert(whole.size() - 3, u'.'), u'.').value();
    return QStringLiteral("Valor Ambíguo! \"%1\" pode ser %2 ou %3.")
        .arg(trimmed, whole, formatGeneral(decimal, decimalPoint));
}

} // namespace

void MainWindow::connectEntryChecks()
{
    for (const SettingField field : AllSettingFields) {
        QLineEdit* edit = settingEdit(*ui_, field);
        focus_->onEnter(edit, [this, edit] {
            savedFieldText_ = edit->text();
            uncheckedField_ = edit;
        });
        focus_->onExit(edit, [this, field] { checkEntry(field); });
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
    const SettingRule& rule = settingRule(field);
    QLineEdit* edit = settingEdit(*ui_, field);
    if (uncheckedField_ == edit)
        uncheckedField_ = nullptr;

    const QString text = document_.fieldText(field);
    const auto refuse = [&](const QString& message, const QString& caption) {
        shell::showMessage(message, caption);
        document_.editFieldText(field, savedFieldText_);
        return false;
    };
    const QChar point = userDecimalPoint();
    if (isGroupedThousand(text, point))
        return refuse(ambiguityMessage(text, point), QStringLiteral("Erro!"));
    const std::optional<double> value = entryValue(rule.kind, text, point);
    if (!value)
        return refuse(QString::fromUtf8(rule.parseMessage), QStringLiteral("Erro!"));
    const QString& limit = document_.fieldText(SettingField::limite_corr);
    const auto upperBound = [&]() -> double {
        if (field == SettingField::porc_mistura)
            return static_cast<float>(realOrThrow(limit));
        return rule.high;
    };
    if (*value < rule.low || *value > upperBound())
        return refuse(QString::fromUtf8(rule.rangeMessage), QStringLiteral("Aviso!"));
    if (field == SettingField::limite_corr &&
        realOrThrow(document_.fieldText(SettingField::porc_mistura)) > realOrThrow(limit))
        showFieldText(SettingField::porc_mistura, limit,
                      document_.origin(SettingField::porc_mistura));
    return true;
}
