#pragma once

#include "VehicleRecord.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

// Dados do veículo: placa, modelo, cliente and observações, each checked against its limit
// when OK is pressed (a text too long is told, never cut). Returns the record typed; at the
// first Salvar it also offers to go on without one.
class VehicleDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Edit, BeforeSave };
    // exec()'s results: Accepted, Rejected, and Skipped for "Salvar sem dados".
    static constexpr int Skipped = 2;

    // note: one line above the fields saying what the record is for.
    VehicleDialog(const std::optional<VehicleRecord>& vehicle, Purpose purpose, const QString& note,
                  QWidget* parent);

    VehicleRecord record() const;
    void accept() override;

private:
    std::array<QLineEdit*, 3> lines_{}; // placa, modelo, cliente
    QPlainTextEdit* notes_ = nullptr;
};
