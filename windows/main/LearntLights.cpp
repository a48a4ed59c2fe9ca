// The lights of what the module has learnt: bits 0 and 1 of the feature byte.

#include "MainWindow.h"
#include "ModuleMessages.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

namespace {

StatusLight::Color lightFor(bool on)
{
    return on ? StatusLight::Color::Lime : StatusLight::Color::Red;
}

} // namespace

void MainWindow::showLearnt()
{
    const std::uint8_t learnt = document_.learnt();
    ui_->map_prg->setColor(lightFor(learnt & feature::MapProgrammed));
    ui_->rpm_prg->setColor(lightFor(learnt & feature::LambdaIdleProgrammed));
}

void MainWindow::takeReread(const SettingsRead& read)
{
    // A reset or a learning moves the module's own bytes, never those the tool sets: the block
    // read anew is what the module holds when it agrees with what the window holds of it, and
    // another module behind the port otherwise. The fields keep their texts. A failed read says
    // nothing; the live readout that follows reports a lost link.
    if (!read.ok)
        return;
    if (document_.takeReread(read.bytes) == SettingsDocument::Reread::OtherModule)
        reportModuleChanged();
}
