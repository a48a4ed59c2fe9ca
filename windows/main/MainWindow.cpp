#include "MainWindow.h"

#include "DeviceSession.h"
#include "KnownAdapters.h"
#include "PortList.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "StatusLight.h"
#include "StatusLine.h"
#include "UserGuideWindow.h"
#include "WindowForms.h"

#include "SettingsBlock.h"

#include "CheckBoxClick.h"
#include "FocusTracker.h"
#include "FormSetup.h"
#include "GuardedConnect.h"
#include "InputLock.h"

#include <QApplication>
#include <QMenuBar>
#include <QStandardPaths>
#include <utility>

MainWindow::MainWindow(DeviceSession& session, SettingsDocument& document, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()), session_(session),
      document_(document)
{
    ui_->setupUi(this);
    finishSetup(this);
    addBars();
    focus_ = new shell::FocusTracker(this);
    connect(&session_, &DeviceSession::liveRead, this, [this](const LiveWindowBytes& window) {
        shell::runGuarded([&] { takeLiveRead(window); });
    });
    connect(&session_, &DeviceSession::liveReadFailed, this,
            [this](LinkError error) { shell::runGuarded([&] { takeLiveReadFailure(error); }); });
    connectSignals();
    connectMenu();
    connectEntryChecks();
    bindDocument();
    settingsFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

MainWindow::~MainWindow() = default;

void MainWindow::useDialogs(PortWindow& port, ProgrammingDialog& programming)
{
    portWindow_ = &port;
    programmingDialog_ = &programming;
    shell::connectHandler(portWindow_, &PortWindow::connecting, this, [this] {
        connecting_ = busyWith(QStringLiteral("Conectando a %1…").arg(portWindow_->portTried()));
    });
    // OK, or an automatic connection that tried ports: the connection there was is gone.
    shell::connectHandler(portWindow_, &PortWindow::connectionReplaced, this, [this] {
        connecting_.reset();
        forgetConnection();
    });
    connectReconnectAction();
}

MainWindow::Busy::Busy(MainWindow& window, const QString& doing)
    : window_(&window),
      lock_(*window.ui_->client,
            {window.menu_.autoConnect, window.menu_.reconnect, window.menu_.openSettings,
             window.menu_.saveSettings, window.menu_.backups, window.menu_.compare,
             window.menu_.vehicle, window.menu_.report, window.menu_.print, window.menu_.logValues,
             window.menu_.openLog})
{
    ++window.busy_;
    window.statusLine_->setActivity(doing);
}

MainWindow::Busy::~Busy()
{
    if (!window_ || --window_->busy_ > 0)
        return;
    window_->statusLine_->setActivity({});
    // A close asked for while the module was busy.
    if (std::exchange(window_->closeWhenIdle_, false))
        QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
}

std::unique_ptr<MainWindow::Busy> MainWindow::busyWith(const QString& doing)
{
    return std::make_unique<Busy>(*this, doing);
}

void MainWindow::addBars()
{
    // The form's fixed size is the client area's, which stays as designed.
    const QSize client = size();
    ui_->client->setFixedSize(client);
    menu_ = buildMainMenu(*this);
    statusLine_ = new StatusLine(this);
    setStatusBar(statusLine_);
    // The desktop's plain font, as menus have, rather than the window's bold one; its face is
    // loaded at start-up anyway, where a bold face would cost the first paint one more.
    menuBar()->setFont(QApplication::font(menuBar()));
    statusLine_->setFont(QApplication::font(statusLine_));
    statusLine_->setState(QStringLiteral("Desconectado"));
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height() +
                                     statusLine_->sizeHint().height());
}

void MainWindow::connectMenu()
{
    using shell::connectHandler;
    connectHandler(menu_.openSettings, &QAction::triggered, this, &MainWindow::openSettingsClick);
    connectHandler(menu_.saveSettings, &QAction::triggered, this, &MainWindow::saveSettingsClick);
    connectHandler(menu_.backups, &QAction::triggered, this, &MainWindow::backupsClick);
    connectHandler(menu_.vehicle, &QAction::triggered, this, &MainWindow::vehicleClick);
    connectHandler(menu_.compare, &QAction::triggered, this, &MainWindow::compareSettingsClick);
    connectHandler(menu_.guide, &QAction::triggered, this, &MainWindow::showUserGuide);
}

void MainWindow::showUserGuide()
{
    if (userGuide_ == nullptr)
        userGuide_ = new UserGuideWindow(this);
    userGuide_->show();
    userGuide_->raise();
    userGuide_->activateWindow();
}

void MainWindow::connectSignals()
{
    using shell::connectClick;
    using shell::connectHandler;
    connectHandler(ui_->config, &QToolButton::clicked, this, &MainWindow::configClick);
    connectHandler(menu_.autoConnect, &QAction::triggered, this, &MainWindow::connectAutomatically);
    connectHandler(ui_->sair, &QToolButton::clicked, this, &MainWindow::sairClick);
    connectHandler(ui_->ler, &QToolButton::clicked, this, &MainWindow::lerClick);
    connectHandler(ui_->gravar, &QToolButton::clicked, this, &MainWindow::gravarClick);
    connectHandler(ui_->prog, &QToolButton::clicked, this, &MainWindow::progClick);
    connectClick(ui_->heat_en, this, &MainWindow::heat_enClick);
    connectClick(ui_->acel_rapida_en, this, &MainWindow::acel_rapida_enClick);
    connectClick(ui_->sonda_en, this, &MainWindow::sonda_enClick);
    connectClick(ui_->banda_larga, this, &MainWindow::banda_largaClick);
    connectHandler(ui_->rpmdown, &QPushButton::clicked, this, &MainWindow::rpmdownClick);
    connectHandler(ui_->rpmup, &QPushButton::clicked, this, &MainWindow::rpmupClick);
    connectHandler(ui_->rpm_cal_button, &QPushButton::clicked, this,
                   &MainWindow::rpm_cal_buttonClick);
}

void MainWindow::configClick()
{
    // The live readout keeps running while the port window is open; its OK replaces the
    // connection (connectionReplaced), Cancelar leaves it as it was.
    portWindow_->exec();
}

void MainWindow::connectOnStart(const QString& port)
{
    portWindow_->pressOkOn(port);
}

shell::Flow MainWindow::connectAutomatically()
{
    // Its exchanges are the only traffic while it runs; when it tries no port the readout goes
    // on as it was.
    const bool liveWasRunning = session_.liveReadoutRunning();
    session_.stopLiveReadout();
    connecting_ = busyWith(QStringLiteral("Procurando o módulo…"));
    // Listing the serial hardware opens device nodes (on Windows, asks the driver store).
    QList<PortEntry> ports;
    try {
        ports = co_await portWindow_->freshPorts();
    } catch (...) {
        connecting_.reset(); // the exception box tells; the window takes input again
        throw;
    }
    portWindow_->connectAutomatically(autoConnectCandidates(ports),
                                      [this, liveWasRunning](bool triedPorts) {
                                          connecting_.reset();
                                          if (!triedPorts && liveWasRunning)
                                              session_.startLiveReadout();
                                      });
}

void MainWindow::forgetConnection()
{
    // The port may now lead to another car, under the same name too: the cable may have moved.
    // Nothing read from the last one is written to it (the document forgot it), and its live
    // values are not this one's.
    vehicleSkipped_ = false;
    session_.stopLiveReadout();
}

void MainWindow::sairClick()
{
    close();
}

shell::Flow MainWindow::progClick()
{
    // Alt+P presses Programar with the focus still in a field: its check answers first, and a
    // Correção Máx. it takes counts as an edit the dialog knows of.
    if (!checkFieldUnderEdit())
        co_return;
    // The dialog and the progress window are the only traffic with the module while they are open.
    session_.stopLiveReadout();
    const ProgrammingOutcome outcome = programmingDialog_->run();
    if (outcome.moduleChanged)
        document_.distrust();
    if (outcome.mixtureBlock)
        document_.takeMixture(*outcome.mixtureBlock, outcome.mixtureVerified);
    if (outcome.learntMayHaveChanged) {
        const auto busy = busyWith(QStringLiteral("Lendo o estado da programação…"));
        takeReread(co_await session_.readSettings());
    }
    session_.startLiveReadout();
}
