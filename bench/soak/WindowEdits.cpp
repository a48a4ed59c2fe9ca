/*
 * Makes the random user's choices in the main window: a field to edit, a text to enter and a
 * control to click. They depend on the state of the widgets and on the generator passed in, so the
 * same seed and the same window states give the same choices.
 */
#include "WindowEdits.h"

#include "MainWindowWidgets.h"
#include "SettingFields.h"

#include "NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The entry ranges the window states in its messages.
struct EntryRange {
    SettingField field;
    bool whole;
    double low;
    double high; // the mixture: the maximum correction instead
};

// randomEntry() uses the row it finds without a test, so each field passed to it needs a row here.
constexpr std::array EntryRanges = {
    EntryRange{SettingField::tempo_partida, true, 0, 4000},
    EntryRange{SettingField::porc_mistura, false, 10, 0},
    EntryRange{SettingField::temp_max_cold, true, 15, 35},
    EntryRange{SettingField::injecao_extra, false, 0, 10},
    EntryRange{SettingField::temp_max_extra, true, 35, 60},
    EntryRange{SettingField::limite_corr, false, 10, 50},
    EntryRange{SettingField::temp_corr, true, 0, 100},
    EntryRange{SettingField::tempo_ajuste, true, 10, 50},
    EntryRange{SettingField::valor_lambda, true, 0, 1000},
    EntryRange{SettingField::var_inicial, true, 200, 15000},
    EntryRange{SettingField::tempo_extra, false, 0, 20},
};

QString numberText(double value, bool whole)
{
    if (whole)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 2).replace(u'.', userDecimalPoint());
}

// The list must not be empty, as size() - 1 would wrap around to a huge index.
template <typename Item> Item pick(const std::vector<Item>& items, std::mt19937& random)
{
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

} // namespace

std::optional<SettingField> randomEnabledField(const MainWindowWidgets& ui, std::mt19937& random)
{
    std::vector<SettingField> enabled;
    for (const SettingField field : AllSettingFields)
        if (settingEdit(ui, field)->isEnabled())
            enabled.push_back(field);
    if (enabled.empty())
        return std::nullopt;
    return pick(enabled, random);
}

QString randomEntry(const MainWindowWidgets& ui, SettingField field, std::mt19937& random,
                    bool valid)
{
    const EntryRange& range =
        *std::find_if(EntryRanges.begin(), EntryRanges.end(),
                      [field](const EntryRange& r) { return r.field == field; });
    double high = range.high;
    // The mixture's upper end is whatever the correction field shows now. Text that is no number
    // counts as 50, the top of that field's own range.
    if (field == SettingField::porc_mistura)
        high = parseReal(ui.limite_corr->text(), userDecimalPoint()).value_or(50);
    // With a maximum correction of 5 and a low end of 10 no valid mixture exists, so even a call
    // for a valid entry gets "abc" or "6" with two decimals.
    if (!valid || high < range.low) {
        // Half of the bad entries are no number at all, and the others lie just above the range,
        // such as 4001 for a limit of 4000.
        if (std::bernoulli_distribution(0.5)(random))
            return QStringLiteral("abc");
        return numberText(high + 1, range.whole);
    }
    if (range.whole)
        return numberText(std::uniform_int_distribution(static_cast<int>(range.low),
                                                        static_cast<int>(high))(random),
                          true);
    // Hundredths, rounded down so that the text stays within the range.
    const double value = std::uniform_real_distribution(range.low, high)(random);
    // Rounding down cannot fall below the range either, because the low ends of these fields are
    // whole numbers: 10.004 becomes 10.00.
    return numberText(std::floor(value * 100) / 100, false);
}

QAbstractButton* randomControl(const MainWindowWidgets& ui, std::mt19937& random)
{
    const std::vector<QAbstractButton*> controls = {
        ui.heat_en, ui.acel_rapida_en, ui.sonda_en,       ui.banda_larga,
        ui.rpmup,   ui.rpmdown,        ui.rpm_cal_button,
    };
    QAbstractButton* control = pick(controls, random);
    // The choice is made before the test, so null means that the chosen control is disabled, not
    // that all are.
    return control->isEnabled() ? control : nullptr;
}
