// Gravar tells what it will change before it writes, writes only to the module the window was
// read from, and counts the write as done only when it reads back as written.

#include "FrameLink.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "HeldSettings.h"
#include "NumberText.h"
#include "SettingChanges.h"

#include "MessageBox.h"

QString MainWindow::writeConfirmation(const SettingsBytes& toWrite) const
{
    // From what the module holds as far as the window knows: a write that went out unconfirmed
    // is listed again.
    const QStringList changes =
        settingChanges(held_.confirmed().value_or(settingsBlock_), toWrite, userDecimalPoint());
    return QStringLiteral("Confirme Gravação dos Dados!!!!\n\n") +
           (changes.isEmpty() ? QStringLiteral("Nenhum valor alterado.") : changes.join(u'\n'));
}

void MainWindow::writeSettings(const SettingsBytes& fromWindow)
{
    // Read just before the write: the module's own bytes go back as it holds them now, and a
    // module that is not the one the window was read from gets nothing.
    SettingsBytes moduleNow{};
    if (!readSettings(moduleNow)) {
        reportCommunicationFailure(link_.lastError(), ModuleEffect::Untouched);
        return;
    }
    if (!held_.agreesWith(moduleNow)) {
        distrustSettingsRead();
        reportModuleChanged();
        return;
    }
    SettingsBytes block = withModuleOwnBytes(fromWindow, moduleNow);
    if (!link_.exchangeFrame(WriteSettings, exchange::SettingsAddress, exchange::SettingsCount,
                             block)) {
        held_.mayHold(block);
        reportCommunicationFailure(link_.lastError(), ModuleEffect::WriteUnconfirmed);
        return;
    }
    SettingsBytes readBack{};
    if (!readSettings(readBack)) {
        held_.mayHold(block);
        reportCommunicationFailure(link_.lastError(), ModuleEffect::WriteUnconfirmed);
        ui_->gravar->setEnabled(false);
        setLinkState(LinkState::LinkLost);
    } else if (!readBackAsWritten(block, readBack)) {
        // The module holds what was read back: the next write may go to it, the edits keep
        // their marks.
        held_.mayHold(readBack);
        reportReadBackDifferences(differingValues(block, readBack));
    } else {
        shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Gravação"));
        takeSettings(readBack);
    }
    readLiveOnce();
}

void MainWindow::distrustSettingsRead()
{
    settingsReadOnThisConnection_ = false;
    ui_->gravar->setEnabled(false);
    ui_->sync->setColor(StatusLight::Color::Red);
    setLinkState(LinkState::Connected);
}
