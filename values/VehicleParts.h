#pragma once

#include "VehicleRecord.h"

#include <QString>

// The parts of a vehicle record as files store them and the dialog names them: one table serves
// the settings files, the dialog and its checks.
struct VehiclePart {
    const char* key;   // in a settings file's "vehicle" object
    const char* label; // as the dialog and the messages name it
    QString VehicleRecord::*member;
    qsizetype limit; // in characters (UTF-16 units)
    bool multiline;
};

inline constexpr VehiclePart VehicleParts[] = {
    {"plate", "Placa", &VehicleRecord::plate, VehiclePlateLimit, false},
    {"model", "Modelo", &VehicleRecord::model, VehicleModelLimit, false},
    {"customer", "Cliente", &VehicleRecord::customer, VehicleCustomerLimit, false},
    {"notes", "Observações", &VehicleRecord::notes, VehicleNotesLimit, true},
};

// Why text cannot be the part, in words that follow the part's name ("tem 20 caracteres; o
// limite é 16"); empty when it can. Only the notes may break lines, and no part holds any other
// control character: the report and the backup names show them.
QString vehiclePartProblem(const VehiclePart& part, const QString& text);
