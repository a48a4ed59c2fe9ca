/*
 * Lists the backups in a two-level tree, cars at the top and file names under them, and lets the
 * user pick one to open or compare. An item's depth is what tells a backup from a car: only a
 * backup has a parent item. Both buttons and the activation of a row end in choose(), which stores
 * the choice and accepts the dialog. The caller reads choice() after exec().
 */
#include "BackupsDialog.h"

#include "GuardedConnect.h"
#include "PlainText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BackupsDialog::BackupsDialog(const std::vector<BackupStore::CarBackups>& cars,
                             const QString& folder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Backups"));
    auto* layout = new QVBoxLayout(this);
    auto* where =
        shell::plainLabel(QStringLiteral("Backups em %1, por placa; o mais novo primeiro.")
                              .arg(QDir::toNativeSeparators(folder)),
                          this);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("backups"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    for (const BackupStore::CarBackups& car : cars) {
        // A car with plate ABC1D23 and three backups reads "ABC1D23 (3)"; one with an empty plate
        // and two backups reads "Sem placa (2)".
        const QString plate = car.plate.isEmpty() ? QStringLiteral("Sem placa") : car.plate;
        auto* group = new QTreeWidgetItem(
            tree_, {QStringLiteral("%1 (%2)").arg(plate).arg(car.names.size())});
        // Leaving out ItemIsSelectable keeps a car from being selected, but it can still become
        // the current item, hence the parent() tests below.
        group->setFlags(Qt::ItemIsEnabled);
        for (const QString& name : car.names)
            new QTreeWidgetItem(group, {name});
    }
    tree_->expandAll();
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for the longest name a backup gets, under its car.
    const int longestName = tree_->fontMetrics().horizontalAdvance(
        QStringLiteral("2026-12-16_10-22-01_ABCDEFGHIJ_v2.7_2.zelvo"));
    // The three indentations leave room for the tree's nesting: at 20 pixels each, 60 are added to
    // the name's width. The height is 16 lines of text.
    tree_->setMinimumSize(longestName + 3 * tree_->indentation(),
                          tree_->fontMetrics().height() * 16);
    layout->addWidget(tree_);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole buttons trigger neither accepted nor rejected of the box, so each one needs its
    // own clicked handler.
    QPushButton* open = buttons->addButton(QStringLiteral("Abrir"), QDialogButtonBox::ActionRole);
    QPushButton* compare =
        buttons->addButton(QStringLiteral("Comparar"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    open->setObjectName(QStringLiteral("abrir"));
    compare->setObjectName(QStringLiteral("comparar"));
    // The button pointers are captured by value because the handler outlives this constructor.
    const auto enable = [this, open, compare] {
        const bool chosen = tree_->currentItem() && tree_->currentItem()->parent();
        open->setEnabled(chosen);
        compare->setEnabled(chosen);
    };
    // Called once by hand: no item is current yet and the signal comes only on a change, so both
    // buttons start disabled.
    enable();
    shell::connectHandler(tree_, &QTreeWidget::currentItemChanged, this, enable);
    shell::connectHandler(tree_, &QTreeWidget::itemActivated, this,
                          [this] { choose(Choice::Action::Open); });
    shell::connectHandler(open, &QPushButton::clicked, this,
                          [this] { choose(Choice::Action::Open); });
    shell::connectHandler(compare, &QPushButton::clicked, this,
                          [this] { choose(Choice::Action::Compare); });
    shell::connectHandler(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);
}

void BackupsDialog::select(const QString& name)
{
    // Backups sit below the cars, so without MatchRecursive only the car rows would be searched. A
    // name not found leaves the current item as it was.
    const QList<QTreeWidgetItem*> found =
        tree_->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty())
        tree_->setCurrentItem(found.front());
}

void BackupsDialog::choose(Choice::Action action)
{
    const QTreeWidgetItem* item = tree_->currentItem();
    // Activating a car's row gets here too, whatever the state of the buttons.
    if (!item || !item->parent())
        return; // a car, not a backup
    // Stored before accept(), so that it is there when exec() returns. The item's text is the bare
    // file name, which the caller joins to the folder.
    choice_ = Choice{action, item->text(0)};
    accept();
}
