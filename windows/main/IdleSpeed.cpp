// The idle speed steps by 25 RPM within 600 to 1500; the RPM calibration factor cycles
// 1, 2, 4, 8 and rescales the idle speed so that it keeps denoting the same period in the module.
// Nothing here talks to the module.

#include "MainWindow.h"
#include "WindowForms.h"

#include "NumberText.h"

#include "ConversionError.h"
#include "MessageBox.h"

namespace {

constexpr int IdleStep = 25;
constexpr int IdleMinimum = 600;
constexpr int IdleMaximum = 1500;

// These texts are only ever set by the program; should one not convert, the handler ends
// with the exception box.
int integerOf(const QString& text)
{
    const std::optional<std::int32_t> value = parseInteger(text);
    if (!value)
        throw shell::ConversionError(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return *value;
}

} // namespace

void MainWindow::rpmdownClick()
{
    int rpm = integerOf(document_.idleSpeedText()) - IdleStep;
    if (rpm < IdleMinimum) {
        shell::showMessage(QStringLiteral("O valor mínimo é 600RPM!"), QStringLiteral("Aviso!"));
        rpm = IdleMinimum;
    }
    document_.editIdleSpeed(QString::number(rpm));
}

void MainWindow::rpmupClick()
{
    int rpm = integerOf(document_.idleSpeedText()) + IdleStep;
    if (rpm > IdleMaximum) {
        shell::showMessage(QStringLiteral("O valor máximo é 1500RPM!"), QStringLiteral("Aviso!"));
        rpm = IdleMaximum;
    }
    document_.editIdleSpeed(QString::number(rpm));
}

void MainWindow::rpm_cal_buttonClick()
{
    const int factor = integerOf(document_.engineSpeedFactorText());
    if (factor != 1 && factor != 2 && factor != 4 && factor != 8)
        return;
    const int next = factor == 8 ? 1 : factor * 2;
    document_.setEngineSpeedFactor(QString::number(next));
    if (const FieldOrigin origin = document_.idleSpeedOrigin();
        origin.shows(document_.idleSpeedText())) {
        // The module's period shown at the new factor: the bytes stay, so a full cycle gives
        // back the same text and Gravar the same period.
        const QString rescaled = readIdleSpeed(origin.bytes().first<2>(), next);
        document_.showIdleSpeed(rescaled, FieldOrigin(rescaled, origin.bytes()));
        return;
    }
    // The factor divides every RPM shown, so the idle speed scales inversely; halving
    // truncates. The text stays the installer's.
    const int rpm = integerOf(document_.idleSpeedText());
    document_.editIdleSpeed(QString::number(next == 1 ? rpm * 8 : rpm / 2));
}
