#pragma once

#include <QString>

// Which car a set of settings belongs to, as the installer typed it: every part optional, plain
// text. The limits keep a file, a backup name and the one-page report bounded.
struct VehicleRecord {
    QString plate;    // placa
    QString model;    // modelo
    QString customer; // cliente
    QString notes;    // observações

    bool isEmpty() const
    {
        return plate.isEmpty() && model.isEmpty() && customer.isEmpty() && notes.isEmpty();
    }
    friend bool operator==(const VehicleRecord&, const VehicleRecord&) = default;
};

inline constexpr qsizetype VehiclePlateLimit = 16;
inline constexpr qsizetype VehicleModelLimit = 60;
inline constexpr qsizetype VehicleCustomerLimit = 80;
inline constexpr qsizetype VehicleNotesLimit = 500;
