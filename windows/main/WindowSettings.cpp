// The window's settings as module bytes, for Gravar, Salvar and Comparar: what the document
// encodes, or Gravar's answer to a text that does not encode.

#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "ConversionError.h"
#include "MessageBox.h"

std::optional<SettingsBytes> MainWindow::encodeWindowOrSayWhy()
{
    const SettingsDocument::Encoded encoded = document_.encoded();
    if (encoded.unencodable.empty())
        return encoded.block;
    const std::optional<SettingField> first = encoded.unencodable.front();
    if (!first) {
        shell::showMessage(QStringLiteral("RPM Lenta inválida! Ajuste-a com RPM + ou RPM -."),
                           QStringLiteral("Aviso!"));
        return std::nullopt;
    }
    throw shell::ConversionError(
        QStringLiteral("'%1' não é um valor válido").arg(document_.fieldText(*first)));
}
