#pragma once

#include "BackupStore.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QTreeWidget;

// Backups…: the automatic backups grouped by car, the car with the newest backup first and
// each car's newest first, told from the names alone. Returns the backup chosen and what to do
// with it.
class BackupsDialog : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        enum class Action { Open, Compare };
        Action action;
        QString name; // the backup's file name within the folder
    };

    BackupsDialog(const std::vector<BackupStore::CarBackups>& cars, const QString& folder,
                  QWidget* parent);

    const QTreeWidget& tree() const { return *tree_; }
    // Selects the backup of that name, as a click on it would.
    void select(const QString& name);
    // What the user chose; nullopt after Fechar.
    const std::optional<Choice>& choice() const { return choice_; }

private:
    void choose(Choice::Action action);

    QTreeWidget* tree_ = nullptr;
    std::optional<Choice> choice_;
};
