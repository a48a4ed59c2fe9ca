#include "PortWindow.h"

#include "FrameLink.h"
#include "PortList.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <array>
#include <future>

PortWindow::PortWindow(FrameLink& link, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PortWindow>()), link_(link)
{
    ui_->setupUi(this);
    finishSetup(this);
    connectSignals();
    startPortScan();
}

PortWindow::~PortWindow() = default;

void PortWindow::connectSignals()
{
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this, &PortWindow::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &PortWindow::button_CancelClick);
}

void PortWindow::startPortScan()
{
    // Listing the serial hardware opens device nodes one by one and would hold up the first
    // paint of the main window: it runs beside the GUI thread, and the box gets the list
    // before the window first shows.
    hardwareScan_ = std::async(std::launch::async, hardwarePorts);
    simulators_ = simulatorPorts();
}

void PortWindow::showEvent(QShowEvent* event)
{
    if (hardwareScan_.valid()) {
        ui_->combo_porta->addItems(mergePorts(hardwareScan_.get(), simulators_));
        if (ui_->combo_porta->count() > 0)
            ui_->combo_porta->setCurrentIndex(0);
    }
    QDialog::showEvent(event);
}

bool PortWindow::openPort()
{
    if (link_.openPort(ui_->combo_porta->currentText().toStdString()))
        return true;
    shell::showMessage(QStringLiteral("Invalid COMM Port"), QStringLiteral("Fail"));
    close();
    return false;
}

void PortWindow::button_OKClick()
{
    answeredPort_.clear();
    firmware_.clear();
    if (!openPort()) {
        deviceAnswered_ = false;
        shell::showMessage(QStringLiteral("Erro ao abrir a Serial"), QStringLiteral("Falha"));
        link_.closePort();
    } else {
        // The request's one data byte has no meaning to the device.
        std::array<std::uint8_t, 2> version{};
        if (link_.exchangeFrame(ReadVersion, exchange::VersionAddress, exchange::VersionCount,
                                version)) {
            deviceAnswered_ = true;
            answeredPort_ = ui_->combo_porta->currentText();
            firmware_ = QStringLiteral("%1.%2").arg(version[0]).arg(version[1]);
            shell::showMessage(firmware_, QStringLiteral("Versão"));
        } else {
            deviceAnswered_ = false;
            shell::showMessage(QStringLiteral("Falha na Comunicação"), QStringLiteral("Falha"));
            link_.closePort();
        }
    }
    // Accepted whatever came of it: the connection there was before is closed.
    done(Accepted);
}

void PortWindow::button_CancelClick()
{
    close();
}
