#include "ReplayWindow.h"

#include "ValueChart.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <limits>

ReplayWindow::ReplayWindow(const QString& path, const ValueLogContents& contents, QWidget* parent)
    : ChartWindow(std::numeric_limits<int>::max(), parent)
{
    setWindowTitle(QStringLiteral("Registro de Valores - %1").arg(QFileInfo(path).fileName()));
    setAttribute(Qt::WA_DeleteOnClose);
    for (const LoggedSample& sample : contents.samples)
        history_.add(sample.time.toMSecsSinceEpoch(), sample.values);

    auto* rows = new QLabel(QStringLiteral("%1 linhas").arg(contents.samples.size()));
    if (contents.skippedRows > 0)
        rows->setText(rows->text() +
                      QStringLiteral(", %1 com erro ignoradas").arg(contents.skippedRows));
    rows->setObjectName(QStringLiteral("rows"));
    auto* whole = new QPushButton(QStringLiteral("&Ver tudo"));
    whole->setObjectName(QStringLiteral("whole"));
    connect(whole, &QPushButton::clicked, this, &ReplayWindow::showWhole);
    controls().addWidget(rows);
    controls().addWidget(whole);

    chart().draw(history_);
    if (!history_.empty())
        chart().allowNavigation(history_.firstMsecs(), history_.lastMsecs());
    showWhole();
}

void ReplayWindow::showWhole()
{
    if (history_.empty())
        return;
    chart().showTimes(history_.firstMsecs(), history_.lastMsecs());
}
