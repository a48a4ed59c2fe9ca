#pragma once

#include "SettingsBlock.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

// What differs between two settings blocks, told to people in the window's words.

// A value that differs, as the window shows it before and after (numbers with the decimal point
// asked for, the idle speed at factor 1, the switches "ligado" or "desligado"), with the unit
// beside it on each side: valor_lambda's follows the wide-band switch. No unit for a switch.
struct SettingDifference {
    QString name;
    QString before;
    QString after;
    QString unitBefore;
    QString unitAfter;
};

// The values that differ between the two blocks: the eleven fields, the idle speed and the four
// switches, in the order Gravar encodes them.
std::vector<SettingDifference> settingDifferences(const SettingsBytes& before,
                                                  const SettingsBytes& after, QChar decimalPoint);

// One line a value that writing after over before changes, the values as the window shows them
// (numbers with decimalPoint, the idle speed at factor 1): "Tempo Injec.: 1000 → 1200 ms",
// "Aceleração Rápida: desligado → ligado". The eleven fields, the idle speed and the four
// switches, in the order Gravar encodes them.
QStringList settingChanges(const SettingsBytes& before, const SettingsBytes& after,
                           QChar decimalPoint);

// The names of the values whose bytes differ: the fields, the idle speed, the switches, the two
// learnt-status lights, and any other byte as "byte N".
QStringList differingValues(const SettingsBytes& written, const SettingsBytes& readBack);
