#pragma once

#include "FrameLink.h"

#include <QDialog>
#include <QStringList>

#include <future>
#include <memory>
#include <span>

namespace Ui {
class TForm2;
}

// The port window: the user picks a serial port and connects; the window then owns the link
// over which every other window talks to the device.
class TForm2 : public QDialog {
public:
    explicit TForm2(std::unique_ptr<SerialPort> port = makeSystemSerialPort(),
                    QWidget* parent = nullptr);
    ~TForm2() override; // closes the port, restoring its saved settings

    // Opens the port named in the port box. On failure shows "Invalid COMM Port", closes the
    // window and returns false.
    bool OpenPort();
    void ClosePort();
    bool ExchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                       std::span<std::uint8_t> data);

    // The last OK opened the port and the device answered the version query. Cancelar keeps it.
    bool deviceAnswered() const { return DeviceAnswered; }
    const FrameLink& link() const { return link_; }
    Ui::TForm2& ui() { return *ui_; }

    // Takes the list of ports; the box shows it from the window's first showing on.
    void FormCreate();
    void button_OKClick();
    void button_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectSignals();

    std::unique_ptr<Ui::TForm2> ui_;
    FrameLink link_;
    bool DeviceAnswered = false;
    std::future<QStringList> hardwareScan_;
    QStringList simulators_;
};

extern TForm2* Form2;
