// The lights of what the device has learnt: bits 0 and 1 of the feature byte.

#include "MainWindow.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

namespace {

StatusLight::Color lightFor(bool on)
{
    return on ? StatusLight::Color::Lime : StatusLight::Color::Red;
}

} // namespace

void MainWindow::showLearnt(std::uint8_t featureByte)
{
    ui_->map_prg->setColor(lightFor(featureByte & feature::MapProgrammed));
    ui_->rpm_prg->setColor(lightFor(featureByte & feature::LambdaIdleProgrammed));
}

void MainWindow::refreshLearnt()
{
    // A block of its own: the copy and the fields keep what the last Ler put there. A failed
    // read says nothing; the live readout that follows reports a lost link.
    SettingsBytes deviceNow{};
    if (readSettings(deviceNow))
        showLearnt(deviceNow[settings::FeatureByte]);
}
