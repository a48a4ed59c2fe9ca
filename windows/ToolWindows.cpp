#include "ToolWindows.h"

#include "LiveTools.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"

ToolWindows::ToolWindows(FrameLink& link, LiveValueFeed::WallClock wallClock)
    : feed_(std::move(wallClock)), main_(std::make_unique<MainWindow>(link, feed_)),
      port_(std::make_unique<PortWindow>(link)),
      programming_(std::make_unique<ProgrammingDialog>(link)),
      progress_(std::make_unique<ProgressWindow>(link, feed_)),
      liveTools_(std::make_unique<LiveTools>(feed_, *main_))
{
    main_->useDialogs(*port_, *programming_);
    programming_->useProgressWindow(*progress_);
}

ToolWindows::~ToolWindows()
{
    liveTools_.reset();
    progress_.reset();
    programming_.reset();
    port_.reset();
    main_.reset();
}
