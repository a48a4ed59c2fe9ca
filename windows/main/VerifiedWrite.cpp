// Gravar tells what it will change before it writes, writes only to the module the window was
// read from, and counts the write as done only when it reads back as written.

#include "VerifiedWrite.h"
#include "DeviceSession.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "WindowForms.h"

#include "HeldSettings.h"
#include "NumberText.h"
#include "SettingChanges.h"

#include "MessageBox.h"

#include <QPointer>
#include <QScopeGuard>

#include <variant>

QString MainWindow::writeConfirmation(const SettingsBytes& toWrite) const
{
    // From what the module holds as far as the window knows: a write that went out unconfirmed
    // is listed again.
    const QStringList changes = settingChanges(
        document_.held().confirmed().value_or(document_.block()), toWrite, userDecimalPoint());
    return QStringLiteral("Confirme Gravação dos Dados!!!!\n\n") +
           (changes.isEmpty() ? QStringLiteral("Nenhum valor alterado.") : changes.join(u'\n'));
}

shell::Flow MainWindow::writeSettings(SettingsBytes fromWindow)
{
    using namespace verified_write;
    const auto busy = busyWith(QStringLiteral("Gravando…"));
    // However the write ends, the readout resumes; not when the window has gone meanwhile.
    const auto restartReadout = qScopeGuard([window = QPointer(this)] {
        if (window)
            window->session_.startLiveReadout();
    });
    const VerifiedWriteResult result =
        co_await writeSettingsVerified(session_, document_.held(), fromWindow);
    if (const auto* notRead = std::get_if<NotRead>(&result)) {
        reportCommunicationFailure(notRead->error, ModuleEffect::Untouched);
        co_return;
    }
    if (std::holds_alternative<ModuleChanged>(result)) {
        document_.distrust();
        reportModuleChanged();
        co_return;
    }
    if (const auto* unconfirmed = std::get_if<Unconfirmed>(&result)) {
        document_.takeUnconfirmedWrite(unconfirmed->mayHold);
        reportCommunicationFailure(unconfirmed->error, ModuleEffect::WriteUnconfirmed);
        // A write unanswered ends Gravar; a read-back unanswered is a link lost.
        if (!unconfirmed->writeAnswered)
            co_return;
        document_.exchangeFailed();
    } else if (const auto* differs = std::get_if<ReadBackDiffers>(&result)) {
        // The module holds what was read back: the next write may go to it, the edits keep
        // their marks.
        document_.takeUnconfirmedWrite(differs->readBack);
        reportReadBackDifferences(differingValues(differs->written, differs->readBack));
    } else {
        shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Gravação"));
        takeSettings(std::get<Written>(result).readBack);
    }
    takeLiveOnce(co_await session_.readLiveWindow(LiveWindow::At72, LiveBuffer::Readout));
}
