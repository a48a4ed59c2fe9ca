/*
 * Works out, from the texts and buttons on screen, the bytes a write is expected to carry. The
 * block starts as the document's copy and has each field, the idle speed and the feature flags
 * laid over it; the mixture byte follows the checked ethanol share. Both functions only read the
 * windows.
 */
#include "WindowIntent.h"

#include "MainWindow.h"
#include "MainWindowWidgets.h"
#include "ProgrammingDialog.h"
#include "ProgrammingDialogWidgets.h"
#include "SettingFields.h"
#include "SettingsDocument.h"

#include "NumberText.h"
#include "SettingsCodec.h"
#include "SettingsStore.h"

#include <array>

std::optional<SettingsBytes> blockFromWindow(MainWindow& main, const SettingsDocument& document)
{
    const MainWindowWidgets ui(main);
    const QChar point = userDecimalPoint();
    SettingsBytes block = document.block();
    for (const SettingField field : AllSettingFields)
        if (!storeSetting(field, settingEdit(ui, field)->text(), document.origin(field), point,
                          block))
            return std::nullopt;
    if (!storeIdleSpeed(ui.rpm_adj->text(), parseInteger(ui.rpm_cal->text()),
                        document.idleSpeedOrigin(), point, block))
        return std::nullopt;
    block[settings::FeatureByte] = document.featureFlags();
    return block;
}

std::optional<std::uint8_t> mixtureByteFromDialog(MainWindow& main, ProgrammingDialog& dialog)
{
    const std::optional<double> limit =
        parseReal(MainWindowWidgets(main).limite_corr->text(), userDecimalPoint());
    // An unreadable maximum yields nothing even for the first share, whose correction does not
    // depend on it.
    if (!limit)
        return std::nullopt;
    const ProgrammingDialogWidgets ui(dialog);
    const std::array shares = {ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                               ui.mix_values_item3, ui.mix_values_item4};
    // Paired by index with shares: a maximum of 30 gives 1, 7.5, 15, 22.5 and 29.
    const std::array corrections = {1.0, *limit * 0.25, *limit * 0.5, *limit * 0.75, *limit - 1.0};
    for (std::size_t share = 0; share < shares.size(); ++share)
        if (shares[share]->isChecked())
            return percentToByte(corrections[share]);
    return std::nullopt;
}
