// The window's settings as device bytes: what Gravar writes, Salvar saves and the edited marks
// compare.

#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "NumberText.h"
#include "SettingsStore.h"

#include "ConversionError.h"
#include "MessageBox.h"

#include <span>

MainWindow::WindowBlock MainWindow::windowBlock() const
{
    // Over the copy, whose bytes no field shows go back as the device sent them. Fields still
    // showing what the tool put there keep the bytes it came from.
    WindowBlock encoded{model_.block(), {}};
    const QChar point = userDecimalPoint();
    const auto store = [&](SettingField field) {
        QLineEdit* edit = settingEdit(*ui_, field);
        if (!storeSetting(field, edit->text(), model_.origin(field), point, encoded.block))
            encoded.unencodable.push_back(edit);
    };
    store(AllSettingFields.front()); // the idle speed comes second
    if (!storeIdleSpeed(ui_->rpm_adj->text(), parseInteger(ui_->rpm_cal->text()),
                        model_.idleSpeedOrigin(), point, encoded.block))
        encoded.unencodable.push_back(ui_->rpm_adj);
    for (const SettingField field : std::span(AllSettingFields).subspan(1))
        store(field);
    encoded.block[settings::FeatureByte] =
        featureByteToWrite(model_.featureFlags(), model_.block()[settings::FeatureByte]);
    return encoded;
}

std::optional<SettingsBytes> MainWindow::encodeWindowOrSayWhy()
{
    const WindowBlock encoded = windowBlock();
    if (encoded.unencodable.empty())
        return encoded.block;
    QLineEdit* first = encoded.unencodable.front();
    if (first == ui_->rpm_adj) {
        shell::showMessage(QStringLiteral("RPM Lenta inválida! Ajuste-a com RPM + ou RPM -."),
                           QStringLiteral("Aviso!"));
        return std::nullopt;
    }
    throw shell::ConversionError(QStringLiteral("'%1' não é um valor válido").arg(first->text()));
}
