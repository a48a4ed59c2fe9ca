#include "ChartWindow.h"

#include "ChartQuantities.h"
#include "ValueChart.h"

#include "NumberText.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString valuesText(const ChartHistory::Sample& sample)
{
    QStringList parts;
    for (const LiveValue value : AllLiveValues) {
        const ChartQuantity& quantity = chartQuantity(value);
        const std::optional<double>& number = sample.values[std::size_t(value)];
        parts << QStringLiteral("%1 %2 %3")
                     .arg(quantity.name,
                          number ? formatFixed(*number, quantity.decimals) : QStringLiteral("–"),
                          quantity.unit);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

ChartWindow::ChartWindow(int piecePoints, QWidget* parent)
    : QWidget(parent, Qt::Window), chart_(new ValueChart(piecePoints)), controls_(new QHBoxLayout),
      cursorText_(new QLabel)
{
    // Closing the main window ends the tool, whatever chart stays open.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* top = new QHBoxLayout;
    for (const LiveValue value : AllLiveValues) {
        auto* box = new QCheckBox(chartCaption(value));
        box->setChecked(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(chartQuantity(value).rgb));
        box->setPalette(palette);
        connect(box, &QCheckBox::toggled, this,
                [this, value](bool on) { chart_->setValueShown(value, on); });
        top->addWidget(box);
        switches_[std::size_t(value)] = box;
    }
    top->addStretch();
    top->addLayout(controls_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cursorText_);
    layout->addWidget(chart_, 1);
    connect(chart_, &ValueChart::cursorMoved, this, &ChartWindow::showCursorValues);
    cursorText_->setText(QStringLiteral("Passe o mouse sobre o gráfico para ler os valores."));
    resize(1040, 620);
}

ChartWindow::~ChartWindow() = default;

QString ChartWindow::cursorText() const
{
    return cursorText_->text();
}

void ChartWindow::showCursorValues()
{
    const std::optional<qint64> time = chart_->cursorTime();
    if (!time)
        return;
    const ChartHistory::Sample* sample = history().sampleAt(*time);
    cursorText_->setText(
        QDateTime::fromMSecsSinceEpoch(*time).toString(QStringLiteral("HH:mm:ss")) +
        QStringLiteral(" — ") + (sample ? valuesText(*sample) : QStringLiteral("sem valores")));
}
