/*
 * Opens at once with a progress bar while the log loads in the background, then swaps in the
 * loaded rows and sets up the plot. From then on, a change of the shown times or of the window's
 * size makes drawShown() fetch points for just that range and width. Closing the window, by
 * Cancelar or otherwise, deletes it and cancels a load still running.
 */
#include "ReplayWindow.h"

#include "ValueChart.h"

#include "MessageBox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// log_ starts as an empty log rather than null, so cursor and resize handling work before the rows
// are there.
ReplayWindow::ReplayWindow(const QString& path, OpenedLog log, QWidget* parent)
    : ChartWindow(parent), log_(std::make_shared<LoadedLog>()), progress_(new QProgressBar),
      cancel_(new QPushButton(QStringLiteral("Cancelar"))), rowCount_(new QLabel),
      whole_(new QPushButton(QStringLiteral("&Ver tudo")))
{
    setWindowTitle(QStringLiteral("Registro de Valores - %1").arg(QFileInfo(path).fileName()));
    setAttribute(Qt::WA_DeleteOnClose);
    progress_->setObjectName(QStringLiteral("progress"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    rowCount_->setObjectName(QStringLiteral("rows"));
    whole_->setObjectName(QStringLiteral("whole"));
    for (QWidget* control : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_),
                             static_cast<QWidget*>(rowCount_), static_cast<QWidget*>(whole_)})
        controls().addWidget(control);
    rowCount_->hide();
    whole_->hide();
    // Cancelling is just closing: the destructor then stops the load.
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    connect(whole_, &QPushButton::clicked, this, &ReplayWindow::showWhole);
    connect(&watcher_, &QFutureWatcherBase::progressRangeChanged, progress_,
            &QProgressBar::setRange);
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, progress_,
            &QProgressBar::setValue);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &ReplayWindow::loadFinished);
    connect(&chart(), &ValueChart::timesShown, this, &ReplayWindow::drawShown);
    // Set only after the connections, so that no progress or finish signal of a quick load is
    // missed.
    watcher_.setFuture(loadValueLog(std::move(log)));
}

// The worker stops at its next piece; it holds nothing of the window.
ReplayWindow::~ReplayWindow()
{
    watcher_.cancel();
}

std::optional<LiveNumbers> ReplayWindow::valuesAt(qint64 msecs) const
{
    return log_->rows.valuesAt(msecs);
}

void ReplayWindow::loadFinished()
{
    // A load that was cancelled or ended without a result has nothing to take, and result() may
    // only be called when there is one.
    if (watcher_.isCanceled() || watcher_.future().resultCount() == 0)
        return;
    log_ = watcher_.result();
    loaded_ = true;
    progress_->hide();
    cancel_->hide();
    if (!log_->problem.isEmpty()) {
        shell::showMessage(log_->problem, QStringLiteral("Abrir registro"));
        // The window is deleted on close, so nothing of it may be used after this; the return
        // skips the rest.
        close();
        return;
    }
    rowCount_->setText(QStringLiteral("%1 linhas").arg(log_->rows.size()));
    // Skipped rows are told apart from the loaded ones, as in "1200 linhas, 3 com erro ignoradas".
    if (log_->skippedRows > 0)
        rowCount_->setText(rowCount_->text() +
                           QStringLiteral(", %1 com erro ignoradas").arg(log_->skippedRows));
    rowCount_->show();
    whole_->show();
    const ReplayRows& rows = log_->rows;
    for (const LiveValue value : AllLiveValues) {
        // Ranges are fitted once over the whole log, so the scales stay put while the user zooms;
        // a value without an extent keeps its range.
        if (const auto extent = rows.extent(value))
            chart().fitValueRange(value, extent->first, extent->second);
    }
    // The first and last row times bound the navigation; an empty log has neither.
    if (!rows.empty())
        chart().allowNavigation(rows.firstMsecs(), rows.lastMsecs());
    showWhole();
}

void ReplayWindow::showWhole()
{
    // An empty log has no first or last time to show.
    if (log_->rows.empty())
        return;
    chart().showTimes(log_->rows.firstMsecs(), log_->rows.lastMsecs());
}

void ReplayWindow::resizeEvent(QResizeEvent* event)
{
    ChartWindow::resizeEvent(event);
    // The number of points asked for depends on the plot's width, so a new size needs the lines
    // fetched again.
    drawShown();
}

void ReplayWindow::drawShown()
{
    if (log_->rows.empty())
        return;
    // Replaces each line, hidden values included, with points for the times now shown, so a switch
    // turned on again finds its line up to date.
    for (const LiveValue value : AllLiveValues)
        chart().setLine(
            value, log_->rows.points(value, chart().timeFrom(), chart().timeTo(), chart().width()));
}
