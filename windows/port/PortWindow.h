#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

class FrameLink;

namespace Ui {
class PortWindow;
}

// The port window: the user picks a serial port and connects; OK opens it through the device
// link and asks the device for its firmware version. Shown with exec(), it ends Accepted after
// OK, which replaces the connection there was, and Rejected after Cancelar.
class PortWindow : public QDialog {
public:
    explicit PortWindow(FrameLink& link, QWidget* parent = nullptr);
    ~PortWindow() override;

    // The last OK opened the port and the device answered the version query. Cancelar keeps it.
    bool deviceAnswered() const { return deviceAnswered_; }
    // The port and the firmware version ("2.7") of the device that answered; empty when none.
    const QString& answeredPort() const { return answeredPort_; }
    const QString& firmware() const { return firmware_; }
    Ui::PortWindow& ui() { return *ui_; }

    void button_OKClick();
    void button_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectSignals();
    // Starts listing the ports; the box shows the list from the window's first showing on.
    void startPortScan();
    // Opens the port named in the port box. On failure shows "Invalid COMM Port", closes the
    // window and returns false.
    bool openPort();

    std::unique_ptr<Ui::PortWindow> ui_;
    FrameLink& link_;
    bool deviceAnswered_ = false;
    QString answeredPort_;
    QString firmware_;
    std::future<QStringList> hardwareScan_;
    QStringList simulators_;
};
