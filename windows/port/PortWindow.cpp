#include "PortWindow.h"

#include "FrameLink.h"
#include "OpenFailureDetail.h"
#include "PortChoice.h"
#include "PortDetails.h"
#include "PortList.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QtConcurrent/QtConcurrentRun>

PortWindow::PortWindow(FrameLink& link, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PortWindow>()), link_(link)
{
    ui_->setupUi(this);
    finishSetup(this);
    connectSignals();
    // Started now, the first list is ready by the time the user first opens the window.
    listPorts();
}

PortWindow::~PortWindow() = default;

void PortWindow::connectSignals()
{
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this, &PortWindow::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &PortWindow::button_CancelClick);
    shell::connectHandler(ui_->combo_porta, &DropDownComboBox::aboutToDropDown, this,
                          &PortWindow::listPorts);
    shell::connectHandler(&listing_, &QFutureWatcher<QList<PortEntry>>::finished, this, [this] {
        showPorts(listing_.result());
        if (listAgain_) {
            listAgain_ = false;
            listPorts();
        } else {
            Q_EMIT portsListed();
        }
    });
}

void PortWindow::listPorts()
{
    // Listing the serial hardware opens device nodes one by one: the window shows the list it
    // has until the fresh one arrives.
    if (listing_.isRunning())
        listAgain_ = true;
    else
        listing_.setFuture(QtConcurrent::run(availablePorts));
}

void PortWindow::showPorts(const QList<PortEntry>& ports)
{
    if (ports == shownPorts_)
        return;
    QComboBox* combo = ui_->combo_porta;
    const QString shown = combo->currentText();
    const bool typed = !shown.isEmpty() && combo->findText(shown) < 0;
    combo->clear();
    for (const PortEntry& port : ports) {
        combo->addItem(port.name);
        if (const QString details = portDetails(port); !details.isEmpty())
            combo->setItemData(combo->count() - 1, details, Qt::ToolTipRole);
    }
    shownPorts_ = ports;
    if (typed && combo->findText(shown) < 0)
        combo->setEditText(shown); // a name the user typed stays as typed
    else
        combo->setCurrentIndex(static_cast<int>(preselectedPort(ports, shown)));
}

void PortWindow::showEvent(QShowEvent* event)
{
    listPorts();
    QDialog::showEvent(event);
}

QString PortWindow::chosenPort() const
{
    return ui_->combo_porta->currentText().trimmed();
}

OpenOutcome PortWindow::openPort()
{
    OpenOutcome outcome = link_.openPort(chosenPort().toStdString());
    if (!outcome) {
        shell::showMessage(QStringLiteral("Invalid COMM Port"), QStringLiteral("Fail"));
        close();
    }
    return outcome;
}

void PortWindow::button_OKClick()
{
    if (const OpenOutcome opened = openPort(); !opened) {
        deviceAnswered_ = false;
        shell::showDetailedMessage(QStringLiteral("Erro ao abrir a Serial"),
                                   openFailureDetail(opened, chosenPort(), loginName()),
                                   QStringLiteral("Falha"));
        link_.closePort();
    } else if (const std::optional<Version> version = queryVersion()) {
        showVersion(*version);
    } else {
        deviceAnswered_ = false;
        shell::showDetailedMessage(QStringLiteral("Falha na Comunicação"),
                                   silentPortDetail(chosenPort()), QStringLiteral("Falha"));
        link_.closePort();
    }
    // Accepted whatever came of it: the connection there was before is closed.
    done(Accepted);
}

std::optional<PortWindow::Version> PortWindow::queryVersion()
{
    // The request's one data byte has no meaning to the device.
    Version version{};
    if (link_.exchangeFrame(ReadVersion, exchange::VersionAddress, exchange::VersionCount, version))
        return version;
    return std::nullopt;
}

void PortWindow::showVersion(const Version& version)
{
    deviceAnswered_ = true;
    answeredPort_ = chosenPort();
    firmware_ = QStringLiteral("%1.%2").arg(version[0]).arg(version[1]);
    shell::showMessage(firmware_, QStringLiteral("Versão"));
}

void PortWindow::button_CancelClick()
{
    close();
}

void PortWindow::pressOkOn(const QString& name)
{
    ui_->combo_porta->setEditText(name);
    button_OKClick();
}
