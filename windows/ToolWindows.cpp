/*
 * Builds the windows and the main window's tools, and wires them to the session and the document.
 * Live reads and losses flow one way, from the session's signals into the feed, and the tools are
 * handed that feed. Construction follows the order of the members in the header, and the
 * destructor undoes it backwards.
 */
#include "ToolWindows.h"

#include "ChartTools.h"
#include "DeviceSession.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "ReportTools.h"
#include "SettingsDocument.h"
#include "ValueLogTools.h"

// Members are initialised in the order the header declares them, not the order written here: feed_
// and main_ must stay declared before the tools, which take references to both.
ToolWindows::ToolWindows(DeviceSession& session, SettingsDocument& document,
                         LiveValueFeed::WallClock wallClock, PortSources ports)
    : feed_(std::move(wallClock)), main_(std::make_unique<MainWindow>(session, document)),
      port_(std::make_unique<PortWindow>(session, document, std::move(ports))),
      programming_(std::make_unique<ProgrammingDialog>(session, document)),
      progress_(std::make_unique<ProgressWindow>(session)),
      valueLogTools_(std::make_unique<ValueLogTools>(feed_, *main_)),
      chartTools_(std::make_unique<ChartTools>(feed_, *main_)),
      reportTools_(std::make_unique<ReportTools>(*main_, *chartTools_, feed_))
{
    // The main window's children only to be found there: deleted here before it, never by it.
    valueLogTools_->setParent(main_.get());
    chartTools_->setParent(main_.get());
    reportTools_->setParent(main_.get());
    main_->useDialogs(*port_, *programming_);
    // A device found gone closes the port under whatever the windows were doing.
    QObject::connect(&session, &DeviceSession::portOpenChanged, &document,
                     &SettingsDocument::setPortOpen);
    // Every live read the session makes reaches the chart and the log, whichever window asked.
    QObject::connect(&session, &DeviceSession::liveWindowRead, &feed_,
                     [this, &document](LiveWindow window, const LiveWindowBytes& bytes) {
                         // The factor is asked of the document at each read, so a change to it
                         // counts from the next At67 read on; the other windows are reported
                         // without one.
                         feed_.reportRead(window, bytes,
                                          window == LiveWindow::At67 ? document.engineSpeedFactor()
                                                                     : std::nullopt);
                     });
    QObject::connect(&session, &DeviceSession::liveWindowLost, &feed_, &LiveValueFeed::reportLoss);
    programming_->useProgressWindow(*progress_);
}

void ToolWindows::openFile(const QString& path)
{
    // Only the name decides, in any case of letters: LOG.CSV opens as a replay, and a value log
    // under another ending is taken for a settings file.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        chartTools_->openReplay(path);
    else
        main_->openSettingsFile(path);
}

ToolWindows::~ToolWindows()
{
    // The tools must go while main_ still lives: a QObject deletes the children it has left, and
    // their unique_ptrs would then delete them a second time.
    reportTools_.reset();
    chartTools_.reset();
    valueLogTools_.reset();
    progress_.reset();
    programming_.reset();
    port_.reset();
    main_.reset();
}
