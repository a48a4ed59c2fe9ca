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
    // A reset or a learning may change more than the learnt bits: the block read anew is what
    // the module holds, and a field that now differs from it is marked. The fields keep their
    // texts. A failed read says nothing; the live readout that follows reports a lost link.
    SettingsBytes deviceNow{};
    if (!readSettings(deviceNow))
        return;
    showLearnt(deviceNow[settings::FeatureByte]);
    if (!settingsReadOnThisConnection_)
        return;
    settingsBlock_ = deviceNow;
    held_.confirm(deviceNow);
    refreshEditedMarks();
}
