#include "ToolWindows.h"

#include "ChartTools.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "ValueLogTools.h"

ToolWindows::ToolWindows(DeviceSession& session, LiveValueFeed::WallClock wallClock,
                         PortSources ports)
    : session_(session), feed_(std::move(wallClock)),
      main_(std::make_unique<MainWindow>(session, model_, feed_)),
      port_(std::make_unique<PortWindow>(session, model_, std::move(ports))),
      programming_(std::make_unique<ProgrammingDialog>(session, model_)),
      progress_(std::make_unique<ProgressWindow>(session, feed_)),
      valueLogTools_(std::make_unique<ValueLogTools>(feed_, *main_)),
      chartTools_(std::make_unique<ChartTools>(feed_, *main_))
{
    main_->useDialogs(*port_, *programming_);
    programming_->useProgressWindow(*progress_);
}

void ToolWindows::openFile(const QString& path)
{
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        chartTools_->openReplay(path);
    else
        main_->openSettingsFile(path);
}

ToolWindows::~ToolWindows()
{
    chartTools_.reset();
    valueLogTools_.reset();
    progress_.reset();
    programming_.reset();
    port_.reset();
    main_.reset();
}
