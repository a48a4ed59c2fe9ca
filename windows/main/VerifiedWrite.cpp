// Gravar tells what it will change before it writes, writes only to the module the window was
// read from, and counts the write as done only when it reads back as written.

#include "DeviceSession.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "HeldSettings.h"
#include "NumberText.h"
#include "SettingChanges.h"

#include "MessageBox.h"

#include <QPointer>
#include <QScopeGuard>

QString MainWindow::writeConfirmation(const SettingsBytes& toWrite) const
{
    // From what the module holds as far as the window knows: a write that went out unconfirmed
    // is listed again.
    const QStringList changes = settingChanges(model_.held().confirmed().value_or(model_.block()),
                                               toWrite, userDecimalPoint());
    return QStringLiteral("Confirme Gravação dos Dados!!!!\n\n") +
           (changes.isEmpty() ? QStringLiteral("Nenhum valor alterado.") : changes.join(u'\n'));
}

shell::Flow MainWindow::writeSettings(SettingsBytes fromWindow)
{
    const auto busy = busyWith(QStringLiteral("Gravando…"));
    // However the write ends, the readout resumes; not when the window has gone meanwhile.
    const auto restartReadout = qScopeGuard([window = QPointer(this)] {
        if (window)
            window->session_.startLiveReadout();
    });
    // Read just before the write: the module's own bytes go back as it holds them now, and a
    // module that is not the one the window was read from gets nothing.
    const SettingsRead before = co_await session_.readSettings();
    if (!before.ok) {
        reportCommunicationFailure(before.error, ModuleEffect::Untouched);
        co_return;
    }
    if (!model_.held().agreesWith(before.bytes)) {
        distrustSettingsRead();
        reportModuleChanged();
        co_return;
    }
    const SettingsBytes block = withModuleOwnBytes(fromWindow, before.bytes);
    if (const RequestOutcome written = co_await session_.writeSettings(block); !written.ok) {
        model_.takeUnconfirmedWrite(block);
        reportCommunicationFailure(written.error, ModuleEffect::WriteUnconfirmed);
        co_return;
    }
    const SettingsRead readBack = co_await session_.readSettings();
    if (!readBack.ok) {
        model_.takeUnconfirmedWrite(block);
        reportCommunicationFailure(readBack.error, ModuleEffect::WriteUnconfirmed);
        ui_->gravar->setEnabled(false);
        setLinkState(LinkState::LinkLost);
    } else if (!readBackAsWritten(block, readBack.bytes)) {
        // The module holds what was read back: the next write may go to it, the edits keep
        // their marks.
        model_.takeUnconfirmedWrite(readBack.bytes);
        reportReadBackDifferences(differingValues(block, readBack.bytes));
    } else {
        shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Gravação"));
        takeSettings(readBack.bytes);
    }
    takeLiveOnce(co_await session_.readLiveWindow(LiveWindow::At72, LiveBuffer::Readout));
}

void MainWindow::distrustSettingsRead()
{
    model_.distrust();
    ui_->gravar->setEnabled(false);
    ui_->sync->setColor(StatusLight::Color::Red);
    setLinkState(LinkState::Connected);
}
