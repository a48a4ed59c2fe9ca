#pragma once

#include "SettingChanges.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QTableWidget;

// Comparar com arquivo: the values that differ between the window and a settings file, one row
// each with its unit and both values as the window shows them. Nothing is loaded; exec()
// returns OpenFile when the user asks to open the file.
class ComparisonDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int OpenFile = 2;

    // about: what the file is, in one line above the table.
    ComparisonDialog(const std::vector<SettingDifference>& differences, const QString& about,
                     QWidget* parent);

    const QTableWidget& table() const { return *table_; }
    const QLabel& summary() const { return *summary_; }

private:
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
};
