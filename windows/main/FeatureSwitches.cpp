// The four feature switches: each owns one bit of the model's feature flags and, but for the
// wide-band box, enables the controls of its feature. They send nothing; Gravar writes the bits.

#include "MainWindow.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

#include <initializer_list>

namespace {

void applySwitch(const QCheckBox* box, std::uint8_t bit, ModuleModel& model,
                 std::initializer_list<QWidget*> dependents)
{
    const bool on = box->isChecked();
    model.setFeatureFlags(withFeature(model.featureFlags(), bit, on));
    for (QWidget* control : dependents)
        control->setEnabled(on);
}

} // namespace

void MainWindow::heat_enClick()
{
    Ui::MainWindow& u = *ui_;
    applySwitch(u.heat_en, feature::ColdEngine, model_,
                {u.injecao_extra, u.temp_max_extra, u.Label11, u.Label12, u.Label13, u.Label14});
}

void MainWindow::acel_rapida_enClick()
{
    Ui::MainWindow& u = *ui_;
    applySwitch(u.acel_rapida_en, feature::FastAcceleration, model_,
                {u.var_inicial, u.tempo_extra, u.Label1, u.Label2, u.Label3, u.Label4});
}

void MainWindow::sonda_enClick()
{
    Ui::MainWindow& u = *ui_;
    applySwitch(u.sonda_en, feature::SlowLambda, model_,
                {u.tempo_ajuste, u.valor_lambda, u.banda_larga, u.Label17, u.Label18, u.Label19,
                 u.Label20});
}

void MainWindow::banda_largaClick()
{
    // Only the unit shown changes; the value is encoded the same way in either unit.
    const bool on = ui_->banda_larga->isChecked();
    ui_->Label20->setText(on ? QStringLiteral("V ") : QStringLiteral("mV "));
    model_.setFeatureFlags(withFeature(model_.featureFlags(), feature::WideBand, on));
}
