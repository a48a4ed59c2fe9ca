#pragma once

#include "Tour.h"

#include <QString>

#include <vector>

class MainWindow;
class SettingsDocument;

// The car's steps of the guide's walk, with the settings read: Dados do veículo typed, the next
// Ler's backup named by the plate, and Backups… with the backups of three cars.
std::vector<Tour::Step> vehicleWalk(MainWindow& main, const SettingsDocument& document);

// Comparar com arquivo for the file at path, its table pictured and its Abrir pressed.
std::vector<Tour::Step> comparisonWalk(MainWindow& main, const QString& path);
