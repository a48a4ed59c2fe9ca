/*
 * Shows a list of differences already worked out by the caller as a read-only table, with a
 * summary line that also covers the case of no differences. Everything is built in the constructor
 * and does not change afterwards. The dialog loads nothing itself: its result code tells the
 * caller whether to open the file.
 */
#include "ComparisonDialog.h"

#include "GuardedConnect.h"
#include "PlainText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The unit beside both values, or each side's where they differ (valor_lambda's follows the
// wide-band switch).
QString unitOf(const SettingDifference& d)
{
    // As an example, "ms" on both sides gives "ms", while "V" before and "λ" after give "V → λ".
    return d.unitBefore == d.unitAfter ? d.unitAfter
                                       : QStringLiteral("%1 → %2").arg(d.unitBefore, d.unitAfter);
}

} // namespace

ComparisonDialog::ComparisonDialog(const std::vector<SettingDifference>& differences,
                                   const QString& about, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comparar com arquivo"));
    auto* layout = new QVBoxLayout(this);
    auto* file = shell::plainLabel(about, this);
    file->setWordWrap(true);
    layout->addWidget(file);
    summary_ = new QLabel(differences.empty()
                              ? QStringLiteral("Os ajustes do arquivo são iguais aos da janela.")
                              : QStringLiteral("Valores que o Abrir mudaria na janela:"),
                          this);
    layout->addWidget(summary_);

    table_ = new QTableWidget(static_cast<int>(differences.size()), 4, this);
    table_->setObjectName(QStringLiteral("diferencas"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Ajuste"), QStringLiteral("Unidade"),
                                       QStringLiteral("Na janela"), QStringLiteral("No arquivo")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keeps the keyboard on the buttons, as the table has nothing to edit.
    table_->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const SettingDifference& d = differences[static_cast<std::size_t>(row)];
        // Same order as the header labels: before is the window's value, after the file's. A
        // change to one order needs the same change to the other.
        const QString cells[] = {d.name, unitOf(d), d.before, d.after};
        for (int column = 0; column < 4; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // With no differences the summary says it all, and the empty grid stays hidden.
    table_->setVisible(!differences.empty());
    // Has to follow the fitting of the columns, as it uses their total width: 380 pixels with a
    // frame of 1 give a minimum of 384.
    table_->setMinimumWidth(table_->horizontalHeader()->length() + 4 * table_->frameWidth());
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(QStringLiteral("Abrir"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("abrir"));
    QPushButton* close = buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    // Enter therefore closes the dialog and does not open the file over the window's values.
    close->setDefault(true);
    // OpenFile is 2, distinct from QDialog's Rejected (0) and Accepted (1), so the caller can tell
    // this button from a plain close.
    shell::connectHandler(open, &QPushButton::clicked, this, [this] { done(OpenFile); });
    shell::connectHandler(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);
}
