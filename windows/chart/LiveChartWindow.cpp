#include "LiveChartWindow.h"

#include "LiveValueFeed.h"
#include "ValueChart.h"

#include <QHBoxLayout>
#include <QPushButton>

LiveChartWindow::LiveChartWindow(LiveValueFeed& feed, QWidget* parent)
    : ChartWindow(parent), latest_(feed.now().toMSecsSinceEpoch()),
      pause_(new QPushButton(QStringLiteral("&Pausar")))
{
    setWindowTitle(QStringLiteral("Gráfico dos Valores Instantâneos"));
    controls().addWidget(pause_);
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(&feed, &LiveValueFeed::readArrived, this, &LiveChartWindow::add);
    connect(&feed, &LiveValueFeed::linkLost, this, &LiveChartWindow::breakLines);
    chart().showTimes(latest_ - std::chrono::milliseconds(Span).count(), latest_);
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
    redraw();
}

void LiveChartWindow::breakLines(const QDateTime& at)
{
    latest_ = at.toMSecsSinceEpoch();
    history_.breakLines();
    redraw();
}

void LiveChartWindow::redraw()
{
    if (paused_ || !isVisible())
        return;
    chart().draw(history_);
    chart().showTimes(latest_ - std::chrono::milliseconds(Span).count(), latest_);
    showCursorValues();
}
