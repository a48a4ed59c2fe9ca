#include "WindowIntent.h"

#include "MainWindow.h"
#include "ProgrammingDialog.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "NumberText.h"
#include "SettingsCodec.h"

#include <array>

std::optional<SettingsBytes> blockFromWindow(MainWindow& main)
{
    Ui::MainWindow& ui = main.ui();
    const QChar point = userDecimalPoint();
    SettingsBytes block = main.settingsBlock();
    for (const SettingField field : AllSettingFields) {
        const std::optional<double> value =
            parseSettingText(field, settingEdit(ui, field)->text(), point);
        if (!value || !writeSetting(field, *value, block))
            return std::nullopt;
    }
    const std::optional<std::int32_t> factor = parseInteger(ui.rpm_cal->text());
    const std::optional<double> idle = parseReal(ui.rpm_adj->text(), point);
    if (!factor || !idle || !writeIdleSpeed(*idle, *factor, block))
        return std::nullopt;
    block[settings::FeatureByte] = main.featureFlags();
    return block;
}

std::optional<std::uint8_t> mixtureByteFromDialog(MainWindow& main, ProgrammingDialog& dialog)
{
    const std::optional<double> limit =
        parseReal(main.ui().limite_corr->text(), userDecimalPoint());
    if (!limit)
        return std::nullopt;
    const Ui::ProgrammingDialog& ui = dialog.ui();
    const std::array shares = {ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                               ui.mix_values_item3, ui.mix_values_item4};
    const std::array corrections = {1.0, *limit * 0.25, *limit * 0.5, *limit * 0.75, *limit - 1.0};
    for (std::size_t share = 0; share < shares.size(); ++share)
        if (shares[share]->isChecked())
            return percentToByte(corrections[share]);
    return std::nullopt;
}
