#include "ToolWindows.h"

#if ZELVO_WITH_CHARTS
#include "ChartTools.h"
#endif
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "ValueLogTools.h"

ToolWindows::ToolWindows(DeviceSession& session, LiveValueFeed::WallClock wallClock)
    : session_(session), feed_(std::move(wallClock)),
      main_(std::make_unique<MainWindow>(session, model_, feed_)),
      port_(std::make_unique<PortWindow>(session, model_)),
      programming_(std::make_unique<ProgrammingDialog>(session, model_)),
      progress_(std::make_unique<ProgressWindow>(session, feed_)),
      valueLogTools_(std::make_unique<ValueLogTools>(feed_, *main_))
{
#if ZELVO_WITH_CHARTS
    chartTools_ = std::make_unique<ChartTools>(feed_, *main_);
#endif
    main_->useDialogs(*port_, *programming_);
    programming_->useProgressWindow(*progress_);
}

ToolWindows::~ToolWindows()
{
#if ZELVO_WITH_CHARTS
    chartTools_.reset();
#endif
    valueLogTools_.reset();
    progress_.reset();
    programming_.reset();
    port_.reset();
    main_.reset();
}
