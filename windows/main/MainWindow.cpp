#include "MainWindow.h"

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
#include "Timer.h"

#include <QApplication>
#include <QMenuBar>
#include <QStandardPaths>

MainWindow::MainWindow(FrameLink& link, LiveValueFeed& feed, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()), link_(link), feed_(feed)
{
    ui_->setupUi(this);
    finishSetup(this);
    addBars();
    focus_ = new shell::FocusTracker(this);
    liveTimer_ = shell::makeTimer(this, &MainWindow::pollLiveValues);
    connectSignals();
    connectMenu();
    connectEntryChecks();
    connectEditedMarks();
    settingsFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

MainWindow::~MainWindow() = default;

void MainWindow::useDialogs(PortWindow& port, ProgrammingDialog& programming)
{
    portWindow_ = &port;
    programmingDialog_ = &programming;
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
    // The live timer keeps running while the port window is open.
    if (portWindow_->exec() == QDialog::Accepted)
        forgetConnection();
    takePortWindowOutcome();
}

void MainWindow::connectOnStart(const QString& port)
{
    portWindow_->pressOkOn(port);
    forgetConnection();
    takePortWindowOutcome();
}

void MainWindow::connectAutomatically()
{
    // Its exchanges are the only traffic while it runs.
    const bool liveWasRunning = liveTimer_->isActive();
    liveTimer_->stop();
    if (portWindow_->connectAutomatically(autoConnectCandidates(availablePorts()))) {
        forgetConnection();
        takePortWindowOutcome();
    } else if (liveWasRunning) {
        liveTimer_->start();
    }
}

void MainWindow::takePortWindowOutcome()
{
    if (portWindow_->deviceAnswered()) {
        ui_->prog->setEnabled(true);
        ui_->ler->setEnabled(true);
        // Cancelar after a Ler leaves the state as it was.
        if (!settingsReadOnThisConnection_)
            setLinkState(LinkState::Connected);
    } else {
        ui_->prog->setEnabled(false);
        ui_->ler->setEnabled(false);
        ui_->gravar->setEnabled(false);
        liveTimer_->stop();
        setLinkState(LinkState::NotConnected);
    }
}

void MainWindow::forgetConnection()
{
    // The port may now lead to another car, under the same name too: the cable may have moved.
    // Nothing read from the last one is written to it, and its live values are not this one's.
    settingsReadOnThisConnection_ = false;
    held_.forget();
    refreshEditedMarks();
    ui_->gravar->setEnabled(false);
    ui_->sync->setColor(StatusLight::Color::Red);
    liveTimer_->stop();
}

void MainWindow::sairClick()
{
    close();
}

void MainWindow::progClick()
{
    // Alt+P presses Programar with the focus still in a field: the mixture must not be worked
    // out from a Correção Máx. its check would refuse.
    if (!checkFieldUnderEdit())
        return;
    // The dialog and the progress window are the only device traffic while they are open.
    liveTimer_->stop();
    // Without a Ler on this connection limite_corr holds no value of this device.
    const ProgrammingOutcome outcome = programmingDialog_->run(
        settingsReadOnThisConnection_ ? std::optional(ui_->limite_corr->text()) : std::nullopt,
        held_);
    if (outcome.moduleChanged)
        distrustSettingsRead();
    if (outcome.mixtureBlock) {
        // Gravar writes the mixture the window holds: without this one it would put the old
        // one back.
        settingsBlock_[settings::MixtureCorrection] =
            (*outcome.mixtureBlock)[settings::MixtureCorrection];
        if (outcome.mixtureVerified)
            held_.confirm(*outcome.mixtureBlock);
        else
            held_.mayHold(*outcome.mixtureBlock);
        refreshEditedMarks();
    }
    if (outcome.learntMayHaveChanged)
        refreshLearnt();
    liveTimer_->start();
}
