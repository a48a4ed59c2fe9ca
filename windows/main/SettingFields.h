#pragma once

#include "SettingsBlock.h"
#include "SettingsCodec.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;

// The main window's edit that shows a settings field. Form is the window's uic form, or anything
// that names its widgets the same way.
template <class Form> QLineEdit* settingEdit(const Form& ui, SettingField field)
{
    switch (field) {
    case SettingField::tempo_partida:
        return ui.tempo_partida;
    case SettingField::porc_mistura:
        return ui.porc_mistura;
    case SettingField::temp_max_cold:
        return ui.temp_max_cold;
    case SettingField::injecao_extra:
        return ui.injecao_extra;
    case SettingField::temp_max_extra:
        return ui.temp_max_extra;
    case SettingField::limite_corr:
        return ui.limite_corr;
    case SettingField::temp_corr:
        return ui.temp_corr;
    case SettingField::tempo_ajuste:
        return ui.tempo_ajuste;
    case SettingField::valor_lambda:
        return ui.valor_lambda;
    case SettingField::var_inicial:
        return ui.var_inicial;
    case SettingField::tempo_extra:
        return ui.tempo_extra;
    }
    return nullptr;
}

// The main window's box that shows a switch bit of the feature byte.
template <class Form> QCheckBox* switchBox(const Form& ui, std::uint8_t bit)
{
    switch (bit) {
    case feature::ColdEngine:
        return ui.heat_en;
    case feature::FastAcceleration:
        return ui.acel_rapida_en;
    case feature::SlowLambda:
        return ui.sonda_en;
    case feature::WideBand:
        return ui.banda_larga;
    }
    return nullptr;
}
