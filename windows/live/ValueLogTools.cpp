/*
 * Starts and stops a value log from a menu action, and keeps the action's check mark and a note in
 * the status line in step with it. The action stops a running log, or else asks for a file and
 * starts one. Starting, stopping, cancelling and failing each end in showLogState, which asks the
 * log for its state instead of keeping a copy.
 */
#include "ValueLogTools.h"

#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "StatusLine.h"
#include "ValueLog.h"

#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString nativeName(const QString& path)
{
    // Qt writes paths with forward slashes; on Windows the messages show backslashes.
    return QDir::toNativeSeparators(path);
}

} // namespace

ValueLogTools::ValueLogTools(LiveValueFeed& feed, MainWindow& main)
    : feed_(feed), main_(main), log_(std::make_unique<ValueLog>(feed))
{
    using shell::connectHandler;
    const MainMenu& menu = main.menu();
    connectHandler(menu.logValues, &QAction::triggered, this, &ValueLogTools::logValuesTriggered);
    connect(log_.get(), &ValueLog::rowWritten, this, &ValueLogTools::showLogState);
    // Told from the event loop, once the read that failed to be logged has ended.
    connect(log_.get(), &ValueLog::failed, this, &ValueLogTools::logFailed, Qt::QueuedConnection);
}

ValueLogTools::~ValueLogTools() = default;

bool ValueLogTools::startLog(const QString& path)
{
    // start closes a log already running before it opens the new file, so after a failure neither
    // is recording and the mark and note must be cleared.
    if (const std::optional<QString> problem = log_->start(path)) {
        showLogState();
        shell::showMessage(
            QStringLiteral("Erro ao criar o registro \"%1\":\n%2").arg(nativeName(path), *problem),
            QStringLiteral("Falha"));
        return false;
    }
    showLogState();
    return true;
}

void ValueLogTools::stopLog()
{
    log_->stop();
    showLogState();
}

void ValueLogTools::logValuesTriggered()
{
    if (log_->recording()) {
        stopLog();
        return;
    }
    // The feed's clock names the file, as it also gives the log its start time. The name has no
    // colons, which Windows does not allow.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(
                feed_.now().toString(QStringLiteral("'zelvo-valores-'yyyy-MM-dd-HHmmss'.csv'")));
    const QString path = QFileDialog::getSaveFileName(&main_, QStringLiteral("Registrar valores"),
                                                      suggested, ValueLogFileFilter);
    // The click has already toggled the action's check mark, so a cancelled dialog has to set it
    // back.
    if (path.isEmpty())
        showLogState(); // cancelled
    else
        startLog(path);
}

void ValueLogTools::showLogState()
{
    // setChecked does not emit triggered, so this cannot start or stop a log.
    main_.menu().logValues->setChecked(log_->recording());
    main_.statusLine().setLogNote(log_->recording()
                                      ? QStringLiteral("Registro: %1 · %2 linhas")
                                            .arg(QFileInfo(log_->fileName()).fileName())
                                            .arg(log_->rows())
                                      : QString());
}

// The log has already stopped itself when this runs. Stopping lets go of the file only, so the row
// count is still there for the message.
void ValueLogTools::logFailed(const QString& reason)
{
    showLogState();
    shell::showMessage(QStringLiteral("Erro ao gravar o registro \"%1\":\n%2\n"
                                      "O registro foi encerrado; as %3 linhas já gravadas "
                                      "foram mantidas.")
                           .arg(nativeName(log_->fileName()), reason)
                           .arg(log_->rows()),
                       QStringLiteral("Falha"));
}
