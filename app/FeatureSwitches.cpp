// The four feature switches: each owns one bit of FeatureFlags and, but for the wide-band box,
// enables the controls of its feature. They send nothing; Gravar writes the bits.

#include "Principal.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

#include <initializer_list>

namespace {

void applySwitch(const QCheckBox* box, std::uint8_t bit, std::uint8_t& flags,
                 std::initializer_list<QWidget*> dependents)
{
    const bool on = box->isChecked();
    flags = withFeature(flags, bit, on);
    for (QWidget* control : dependents)
        control->setEnabled(on);
}

} // namespace

void TMainForm::heat_enClick()
{
    Ui::TMainForm& u = *ui_;
    applySwitch(u.heat_en, feature::ColdEngine, FeatureFlags,
                {u.injecao_extra, u.temp_max_extra, u.Label11, u.Label12, u.Label13, u.Label14});
}

void TMainForm::acel_rapida_enClick()
{
    Ui::TMainForm& u = *ui_;
    applySwitch(u.acel_rapida_en, feature::FastAcceleration, FeatureFlags,
                {u.var_inicial, u.tempo_extra, u.Label1, u.Label2, u.Label3, u.Label4});
}

void TMainForm::sonda_enClick()
{
    Ui::TMainForm& u = *ui_;
    applySwitch(u.sonda_en, feature::SlowLambda, FeatureFlags,
                {u.tempo_ajuste, u.valor_lambda, u.banda_larga, u.Label17, u.Label18, u.Label19,
                 u.Label20});
}

void TMainForm::banda_largaClick()
{
    // Only the unit shown changes; the value is encoded the same way in either unit.
    const bool on = ui_->banda_larga->isChecked();
    ui_->Label20->setText(on ? QStringLiteral("V ") : QStringLiteral("mV "));
    FeatureFlags = withFeature(FeatureFlags, feature::WideBand, on);
}
