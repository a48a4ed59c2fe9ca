#pragma once

#include "SettingsBlock.h"

#include <QChar>
#include <QStringList>

// What differs between two settings blocks, told to people in the window's words.

// One line a value that writing after over before changes, the values as the window shows them
// (numbers with decimalPoint, the idle speed at factor 1): "Tempo Injec.: 1000 → 1200 ms",
// "Aceleração Rápida: desligado → ligado". The eleven fields, the idle speed and the four
// switches, in the order Gravar encodes them.
QStringList settingChanges(const SettingsBytes& before, const SettingsBytes& after,
                           QChar decimalPoint);

// The names of the values whose bytes differ: the fields, the idle speed, the switches, the two
// learnt-status lights, and any other byte as "byte N".
QStringList differingValues(const SettingsBytes& written, const SettingsBytes& readBack);
