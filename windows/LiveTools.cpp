/*
 * Runs the value log, the chart and the replay windows behind the main window's menu. The menu
 * actions lead to the log, the chart or a file dialog, and signals from the log come back to
 * refresh the menu's check mark and the status line. Whether a log is running is asked of log_
 * each time, never remembered here, and showLogState is the one place that shows it.
 */
#include "LiveTools.h"

#include "LiveChartWindow.h"
#include "LiveHistory.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "ReplayFile.h"
#include "ReplayWindow.h"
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

const QString LogFilter = QStringLiteral("Registro de valores (*.csv);;Todos os arquivos (*)");

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The history is created at once, but the chart only when first asked for. feed and main are held
// by reference and must outlive this object.
LiveTools::LiveTools(LiveValueFeed& feed, MainWindow& main)
    : feed_(feed), main_(main), log_(std::make_unique<ValueLog>(feed)),
      history_(std::make_unique<LiveHistory>(feed))
{
    using shell::connectHandler;
    const MainMenu& menu = main.menu();
    connectHandler(menu.logValues, &QAction::triggered, this, &LiveTools::logValuesTriggered);
    connectHandler(menu.openLog, &QAction::triggered, this, &LiveTools::openLogTriggered);
    connectHandler(menu.chart, &QAction::triggered, this, &LiveTools::showChart);
    connect(log_.get(), &ValueLog::rowWritten, this, &LiveTools::showLogState);
    // Told from the event loop, once the read that failed to be logged has ended.
    connect(log_.get(), &ValueLog::failed, this, &LiveTools::logFailed, Qt::QueuedConnection);
}

LiveTools::~LiveTools()
{
    // openReplay gives the windows no parent, so they are deleted here. A window destroyed earlier
    // has left a null pointer, and deleting null does nothing.
    for (const QPointer<ReplayWindow>& replay : std::as_const(replays_))
        delete replay.data();
}

LiveChartWindow& LiveTools::chart()
{
    if (!chart_)
        chart_ = std::make_unique<LiveChartWindow>(*history_);
    return *chart_;
}

bool LiveTools::startLog(const QString& path)
{
    // start returns the reason when it fails and nothing when it succeeds. The state is shown in
    // both cases, so the check mark does not stay set for a log that never started.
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

void LiveTools::stopLog()
{
    log_->stop();
    showLogState();
}

ReplayWindow* LiveTools::openReplay(const QString& path)
{
    // The variant holds either the contents or the text of the problem; a window is made only for
    // contents.
    std::variant<ValueLogContents, QString> read = readValueLog(path);
    if (const QString* problem = std::get_if<QString>(&read)) {
        shell::showMessage(*problem, QStringLiteral("Abrir registro"));
        return nullptr;
    }
    auto* replay = new ReplayWindow(path, std::get<ValueLogContents>(read));
    // Drops the entries of windows destroyed since the last call, so the list does not grow with
    // each replay opened.
    replays_.removeAll(nullptr);
    replays_.append(replay);
    replay->show();
    return replay;
}

QList<ReplayWindow*> LiveTools::replays() const
{
    QList<ReplayWindow*> open;
    for (const QPointer<ReplayWindow>& replay : replays_) {
        if (replay)
            open.append(replay.data());
    }
    return open;
}

void LiveTools::logValuesTriggered()
{
    // One action both starts and stops: while a log is running, a click ends it and no file dialog
    // appears.
    if (log_->recording()) {
        stopLog();
        return;
    }
    // The quoted parts of the format are literal text. The time has no colons, which Windows does
    // not allow in file names.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(
                feed_.now().toString(QStringLiteral("'zelvo-valores-'yyyy-MM-dd-HHmmss'.csv'")));
    const QString path = QFileDialog::getSaveFileName(&main_, QStringLiteral("Registrar valores"),
                                                      suggested, LogFilter);
    // Clicking a checkable action flips its mark before triggered arrives, so a cancelled dialog
    // has to set the mark back.
    if (path.isEmpty())
        showLogState(); // cancelled
    else
        startLog(path);
}

void LiveTools::openLogTriggered()
{
    const QString path = QFileDialog::getOpenFileName(
        &main_, QStringLiteral("Abrir registro"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), LogFilter);
    if (!path.isEmpty())
        openReplay(path);
}

void LiveTools::showChart()
{
    // chart() must come first, as it creates the window that the next two lines reach through
    // chart_. They bring a window that is already open but covered to the front.
    chart().show();
    chart_->raise();
    chart_->activateWindow();
}

void LiveTools::showLogState()
{
    // setChecked does not emit triggered, so setting the mark here cannot start or stop a log.
    main_.menu().logValues->setChecked(log_->recording());
    main_.statusLine().setLogNote(log_->recording()
                                      ? QStringLiteral("Registro: %1 · %2 linhas")
                                            .arg(QFileInfo(log_->fileName()).fileName())
                                            .arg(log_->rows())
                                      : QString());
}

void LiveTools::logFailed(const QString& reason)
{
    // The mark and the note are corrected before the message appears. The message still asks log_
    // for its file name and row count, so both have to survive the failure.
    showLogState();
    shell::showMessage(QStringLiteral("Erro ao gravar o registro \"%1\":\n%2\n"
                                      "O registro foi encerrado; as %3 linhas já gravadas "
                                      "foram mantidas.")
                           .arg(nativeName(log_->fileName()), reason)
                           .arg(log_->rows()),
                       QStringLiteral("Falha"));
}
