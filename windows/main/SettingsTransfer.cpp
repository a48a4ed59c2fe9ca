// Ler and Gravar: the settings block moved whole between the module and the window.

#include "DeviceSession.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"
#include "SettingsBlock.h"

#include "MessageBox.h"

#include <QScopeGuard>

shell::Flow MainWindow::lerClick()
{
    if (document_.hasUnwrittenChanges() &&
        shell::showMessage(QStringLiteral("Há alterações não gravadas. O Ler vai substituí-las "
                                          "pelos valores do módulo. Continuar?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes)
        co_return;
    const auto busy = busyWith(QStringLiteral("Lendo ajustes…"));
    takeSettingsRead(co_await session_.readSettings(document_.block()));
    takeLiveOnce(co_await session_.readLiveWindow(LiveWindow::At72, LiveBuffer::Readout));
}

void MainWindow::takeSettingsRead(const SettingsRead& read)
{
    if (!read.ok) {
        reportCommunicationFailure(read.error, ModuleEffect::Untouched);
        document_.exchangeFailed();
        return;
    }
    takeSettings(read.bytes);
}

void MainWindow::takeSettings(const SettingsBytes& block)
{
    document_.takeRead(block);
    showSettings(block);
    backUpSettings();
}

void MainWindow::takeLiveOnce(const LiveWindowRead& read)
{
    if (!read.ok)
        return;
    showSensors(readSensors(LiveWindow::At72, read.bytes));
    session_.startLiveReadout();
    // The module answers after the settings exchange failed: the link works, the settings
    // still want a Ler.
    document_.liveAnswered();
}

void MainWindow::showSettings(const SettingsBytes& block)
{
    document_.showSettings(block);
    // The user's edit starts from the text shown now: a refused entry goes back to it.
    for (const SettingField field : AllSettingFields)
        if (settingEdit(*ui_, field) == uncheckedField_)
            savedFieldText_ = document_.fieldText(field);
}

void MainWindow::gravarClick()
{
    session_.stopLiveReadout();
    // The live readout resumes however Gravar ends: No, a rejected field, an exception, or
    // the end of the write.
    auto restartReadout = qScopeGuard([this] { session_.startLiveReadout(); });

    // Alt+G presses Gravar with the focus still in a field: a text its check refuses is
    // answered before the question, not silently after it.
    if (!checkFieldUnderEdit())
        return;
    // Encoded before the question, which lists what the write changes.
    const std::optional<SettingsBytes> encoded = encodeWindowOrSayWhy();
    if (!encoded)
        return;
    if (shell::showMessage(writeConfirmation(*encoded), QStringLiteral("Aviso"),
                           shell::Buttons::YesNo) != QMessageBox::Yes)
        return;
    restartReadout.dismiss();
    writeSettings(*encoded);
}
