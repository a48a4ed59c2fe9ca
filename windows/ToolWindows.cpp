#include "ToolWindows.h"

#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"

ToolWindows::ToolWindows(FrameLink& link)
    : main_(std::make_unique<MainWindow>(link)), port_(std::make_unique<PortWindow>(link)),
      programming_(std::make_unique<ProgrammingDialog>(link)),
      progress_(std::make_unique<ProgressWindow>(link))
{
    main_->useDialogs(*port_, *programming_);
    programming_->useProgressWindow(*progress_);
}

ToolWindows::~ToolWindows()
{
    progress_.reset();
    programming_.reset();
    port_.reset();
    main_.reset();
}
