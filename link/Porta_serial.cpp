#include "Porta_serial.h"

#include "PortList.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <array>
#include <future>

TForm2* Form2 = nullptr;

TForm2::TForm2(std::unique_ptr<SerialPort> port, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TForm2>()), link_(std::move(port))
{
    ui_->setupUi(this);
    finishSetup(this);
    connectSignals();
    FormCreate();
}

TForm2::~TForm2()
{
    ClosePort();
}

void TForm2::connectSignals()
{
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this, &TForm2::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &TForm2::button_CancelClick);
}

void TForm2::FormCreate()
{
    // Listing the serial hardware opens device nodes one by one and would hold up the first
    // paint of the main window: it runs beside the GUI thread, and the box gets the list
    // before the window first shows.
    hardwareScan_ = std::async(std::launch::async, hardwarePorts);
    simulators_ = simulatorPorts();
}

void TForm2::showEvent(QShowEvent* event)
{
    if (hardwareScan_.valid()) {
        ui_->combo_porta->addItems(mergePorts(hardwareScan_.get(), simulators_));
        if (ui_->combo_porta->count() > 0)
            ui_->combo_porta->setCurrentIndex(0);
    }
    QDialog::showEvent(event);
}

bool TForm2::OpenPort()
{
    if (link_.OpenPort(ui_->combo_porta->currentText().toStdString()))
        return true;
    shell::showMessage(QStringLiteral("Invalid COMM Port"), QStringLiteral("Fail"));
    close();
    return false;
}

void TForm2::ClosePort()
{
    link_.ClosePort();
}

bool TForm2::ExchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                           std::span<std::uint8_t> data)
{
    return link_.ExchangeFrame(command, address, count, data);
}

void TForm2::button_OKClick()
{
    if (!OpenPort()) {
        DeviceAnswered = false;
        shell::showMessage(QStringLiteral("Erro ao abrir a Serial"), QStringLiteral("Falha"));
        ClosePort();
    } else {
        // The request's one data byte has no meaning to the device.
        std::array<std::uint8_t, 2> version{};
        if (ExchangeFrame(ReadVersion, exchange::VersionAddress, exchange::VersionCount, version)) {
            DeviceAnswered = true;
            shell::showMessage(QStringLiteral("%1.%2").arg(version[0]).arg(version[1]),
                               QStringLiteral("Versão"));
        } else {
            DeviceAnswered = false;
            shell::showMessage(QStringLiteral("Falha na Comunicação"), QStringLiteral("Falha"));
            ClosePort();
        }
    }
    close();
}

void TForm2::button_CancelClick()
{
    close();
}
