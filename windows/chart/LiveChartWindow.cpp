/*
 * Follows the live history on the plot while the window is visible and not paused. Each new sample
 * is appended alone and the axis moved if needed; after a pause or a time hidden, the plot is
 * drawn afresh from the history, which collects samples all the while. The history must outlive
 * the window.
 */
#include "LiveChartWindow.h"

#include "ValueChart.h"

#include <QHBoxLayout>
#include <QPushButton>

LiveChartWindow::LiveChartWindow(LiveHistory& history, QWidget* parent)
    : ChartWindow(parent), history_(history), pause_(new QPushButton(QStringLiteral("&Pausar")))
{
    setWindowTitle(QStringLiteral("Gráfico dos Valores Instantâneos"));
    controls().addWidget(pause_);
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(&history, &LiveHistory::sampleAdded, this, &LiveChartWindow::add);
    connect(&history, &LiveHistory::linesBroken, this, [this] {
        if (drawing())
            scroll();
    });
    scroll();
}

void LiveChartWindow::setPaused(bool paused)
{
    paused_ = paused;
    pause_->setText(paused ? QStringLiteral("&Continuar") : QStringLiteral("&Pausar"));
    // Pausing leaves the plot frozen, since redraw() does nothing then; going on draws what
    // arrived in between.
    redraw();
}

std::optional<LiveNumbers> LiveChartWindow::valuesAt(qint64 msecs) const
{
    const ChartHistory::Sample* sample = history_.samples().sampleAt(msecs);
    return sample ? std::optional(sample->values) : std::nullopt;
}

void LiveChartWindow::showEvent(QShowEvent* event)
{
    // The window already counts as visible during its show event, so redraw() gets past the check
    // in drawing().
    ChartWindow::showEvent(event);
    redraw();
}

void LiveChartWindow::add(const ChartHistory::Sample& sample)
{
    if (!drawing())
        return;
    chart().append(sample);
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
    chart().draw(history_.samples());
    scroll();
}

void LiveChartWindow::scroll()
{
    const qint64 step = std::chrono::milliseconds(ScrollStep).count();
    // Rounds up to a whole step of 30 000 ms: 95 000 becomes 120 000, while 90 000 stays as it is.
    const qint64 to = (history_.latest() + step - 1) / step * step;
    // Within a step the axis stands still. When it moves, points left of the new start are
    // dropped, so the plot does not grow without end.
    if (to != chart().timeTo()) {
        const qint64 from = to - std::chrono::milliseconds(LiveHistory::Span).count();
        chart().showTimes(from, to);
        chart().dropBefore(from);
    }
    // Runs even when the axis stays, because a new sample can change the values under a resting
    // cursor.
    showCursorValues();
}
