#include "LiveChartWindow.h"

#include "LiveValueFeed.h"
#include "ValueChart.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// A piece of line per scroll step at 2 Hz.
constexpr int PiecePoints = 30;

} // namespace

LiveChartWindow::LiveChartWindow(LiveValueFeed& feed, QWidget* parent)
    : ChartWindow(PiecePoints, parent), latest_(feed.now().toMSecsSinceEpoch()),
      pause_(new QPushButton(QStringLiteral("&Pausar")))
{
    setWindowTitle(QStringLiteral("Gráfico dos Valores Instantâneos"));
    controls().addWidget(pause_);
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(&feed, &LiveValueFeed::readArrived, this, &LiveChartWindow::add);
    connect(&feed, &LiveValueFeed::linkLost, this, &LiveChartWindow::breakLines);
    scroll();
}

void LiveChartWindow::setPaused(bool paused)
{
    paused_ = paused;
    pause_->setText(paused ? QStringLiteral("&Continuar") : QStringLiteral("&Pausar"));
    redraw();
}

void LiveChartWindow::showEvent(QShowEvent* event)
{
    ChartWindow::showEvent(event);
    redraw();
}

void LiveChartWindow::add(const LiveRead& read)
{
    latest_ = read.time.toMSecsSinceEpoch();
    history_.add(latest_, liveNumbers(liveTexts(read)));
    if (!drawing())
        return;
    chart().append(history_.samples().back());
    scroll();
}

void LiveChartWindow::breakLines(const QDateTime& at)
{
    latest_ = at.toMSecsSinceEpoch();
    history_.breakLines();
    if (drawing())
        scroll();
}

bool LiveChartWindow::drawing() const
{
    return !paused_ && isVisible();
}

void LiveChartWindow::redraw()
{
    if (!drawing())
        return;
    chart().draw(history_);
    scroll();
}

void LiveChartWindow::scroll()
{
    const qint64 step = std::chrono::milliseconds(ScrollStep).count();
    const qint64 to = (latest_ + step - 1) / step * step;
    if (to != chart().timeTo()) {
        const qint64 from = to - std::chrono::milliseconds(Span).count();
        chart().showTimes(from, to);
        chart().dropBefore(from);
    }
    showCursorValues();
}
