#pragma once

#include "SettingsBlock.h"

#include <QChar>
#include <QStringList>

// The values of a block that the window's fields would refuse, so that a file cannot carry
// them into the module. A value passes when the field's exit check accepts the text it shows,
// or when its count lies between those of the field's two bounds: Ler shows 9.375 for the 10 %
// that the field accepted, and a file saved from it must open again.
//
// One line a refused value, naming the field, the value shown and the range:
// "Correção Máx.: 60 % está fora da faixa de 10 a 50 %." Empty when every value passes. The
// eleven fields are checked and the idle speed, at factor 1, against RPM - and RPM +'s limits.
QStringList refusedValues(const SettingsBytes& block, QChar decimalPoint);
