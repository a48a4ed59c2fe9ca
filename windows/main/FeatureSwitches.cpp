// The four feature switches: each owns one bit of the document's feature flags, which enable the
// controls of their features (showControls). They send nothing; Gravar writes the bits.

#include "MainWindow.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

namespace {

void applySwitch(const QCheckBox* box, std::uint8_t bit, SettingsDocument& document)
{
    document.setFeatureFlags(withFeature(document.featureFlags(), bit, box->isChecked()));
}

} // namespace

void MainWindow::heat_enClick()
{
    applySwitch(ui_->heat_en, feature::ColdEngine, document_);
}

void MainWindow::acel_rapida_enClick()
{
    applySwitch(ui_->acel_rapida_en, feature::FastAcceleration, document_);
}

void MainWindow::sonda_enClick()
{
    applySwitch(ui_->sonda_en, feature::SlowLambda, document_);
}

void MainWindow::banda_largaClick()
{
    applySwitch(ui_->banda_larga, feature::WideBand, document_);
}
