/*
 * Lays out what the live chart and the replay share: value switches, room for the derived window's
 * controls, the read-out line and the plot. When the cursor moves, the plot's signal leads to
 * showCursorValues(), which asks the derived class for the values at that time and writes them
 * out. Saving encodes the plot as it stands and replaces the target file in one go.
 */
#include "ChartWindow.h"

#include "ChartQuantities.h"
#include "ValueChart.h"

#include "AtomicFile.h"
#include "NumberText.h"

#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString valuesText(const LiveNumbers& values)
{
    // One entry per value in the fixed order, with a dash for an unknown number, so entries keep
    // their order and none drops out as the cursor moves.
    QStringList parts;
    for (const LiveValue value : AllLiveValues) {
        const ChartQuantity& quantity = chartQuantity(value);
        const std::optional<double>& number = values[std::size_t(value)];
        // All three texts go into a single arg() call, which fills the places in one pass: a
        // percent sign in a unit is not taken for another place.
        parts << QStringLiteral("%1 %2 %3")
                     .arg(quantity.name,
                          number ? shownFixed(*number, quantity.decimals) : QStringLiteral("–"),
                          quantity.unit);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

// The plot, the label and the controls' layout are created without a parent; the layouts below
// hand them to this window, which then deletes them.
ChartWindow::ChartWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), chart_(new ValueChart), controls_(new QHBoxLayout),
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
        // The value is captured by copy, because the loop variable is gone by the time the box is
        // toggled.
        connect(box, &QCheckBox::toggled, this,
                [this, value](bool on) { chart_->setValueShown(value, on); });
        top->addWidget(box);
        switches_[std::size_t(value)] = box;
    }
    top->addStretch();
    // The stretch before it pushes the controls and the save button to the right. Derived windows
    // add to this inner layout later, and their controls still come before the button.
    top->addLayout(controls_);
    auto* save = new QPushButton(QStringLiteral("Salvar &imagem…"));
    save->setObjectName(QStringLiteral("saveImage"));
    shell::connectHandler(save, &QPushButton::clicked, this, &ChartWindow::saveImageClicked);
    top->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cursorText_);
    // The stretch factor gives the plot all the spare height.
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

// Calls the pure virtual valuesAt(), so it must not run from this class's constructor; a derived
// constructor may call it once its own members are set.
void ChartWindow::showCursorValues()
{
    const std::optional<qint64> time = chart_->cursorTime();
    // Without a cursor time the line keeps its last text, at first the hint set in the
    // constructor.
    if (!time)
        return;
    const std::optional<LiveNumbers> values = valuesAt(*time);
    const QString format =
        chart_->showsDates() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("HH:mm:ss");
    // A time with no known values is still named, so the reader can tell a gap from a line that
    // was not updated.
    cursorText_->setText(QDateTime::fromMSecsSinceEpoch(*time).toString(format) +
                         QStringLiteral(" — ") +
                         (values ? valuesText(*values) : QStringLiteral("sem valores")));
}

bool ChartWindow::saveImage(const QString& path)
{
    // Encoded in memory first, so that the file is replaced only by a whole picture, and a
    // failure names the system's reason rather than the encoder's.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    chart_->toPixmap().save(&buffer, "PNG");
    const std::optional<QString> problem = writeFileAtomically(path, png);
    if (!problem)
        return true;
    // Path and reason are filled in together, so a file name that contains "%2" is shown as it is.
    shell::showMessage(QStringLiteral("Erro ao salvar a imagem \"%1\":\n%2")
                           .arg(QDir::toNativeSeparators(path), *problem),
                       QStringLiteral("Falha"));
    return false;
}

void ChartWindow::saveImageClicked()
{
    // The quotes in the format keep the name's letters literal: a bare z, for one, would turn into
    // milliseconds. The time has no colons, which Windows forbids in file names.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QDateTime::currentDateTime().toString(
                QStringLiteral("'zelvo-grafico-'yyyy-MM-dd-HHmmss'.png'")));
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar imagem do gráfico"), suggested,
                                     QStringLiteral("Imagens PNG (*.png)"));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty())
        saveImage(path);
}
