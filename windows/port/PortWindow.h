#pragma once

#include "OpenOutcome.h"
#include "PortEntry.h"

#include <QDialog>
#include <QString>
#include <QFutureWatcher>
#include <QList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class FrameLink;

namespace Ui {
class PortWindow;
}

// The port window: the user picks a serial port and connects; OK opens it through the device
// link and asks the device for its firmware version. Shown with exec(), it ends Accepted after
// OK, which replaces the connection there was, and Rejected after Cancelar.
class PortWindow : public QDialog {
    Q_OBJECT

public:
    explicit PortWindow(FrameLink& link, QWidget* parent = nullptr);
    ~PortWindow() override;

    // The last OK, or automatic connection, opened a port and the device answered the version
    // query. Cancelar keeps it.
    bool deviceAnswered() const { return deviceAnswered_; }
    // The port and the firmware version ("2.7") of the device that answered last.
    const QString& answeredPort() const { return answeredPort_; }
    const QString& firmware() const { return firmware_; }
    Ui::PortWindow& ui() { return *ui_; }

    void button_OKClick();
    void button_CancelClick();

    // OK pressed with name in the port box, without showing the window: the connection that the
    // command line asks for at start.
    void pressOkOn(const QString& name);

    // Automatic connection (AutoConnect.cpp): after one question that lists candidates, closes
    // the port and sends the version query to each candidate in turn, in a window of its own
    // that tells which port it tries and can cancel; a busy port is not even opened. Connects to
    // the first that answers as OK on it would; when none does, one message lists each port's
    // outcome. Returns false, having changed nothing, when there is no candidate or the user
    // says no.
    bool connectAutomatically(const QList<PortEntry>& candidates);

Q_SIGNALS:
    // The port box holds a list taken after the last request for one.
    void portsListed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectSignals();
    // Lists the ports beside the GUI thread; a request while a listing runs is served by another
    // one after it, so that the box never keeps a list older than the request.
    void listPorts();
    void showPorts(const QList<PortEntry>& ports);
    // The port named in the port box, blanks around it left out.
    QString chosenPort() const;
    // Opens the chosen port. On failure shows "Invalid COMM Port", closes the window and tells
    // why it failed.
    OpenOutcome openPort();
    // Major and minor, as the device answers ReadVersion on the open port; none when it does not.
    using Version = std::array<std::uint8_t, 2>;
    std::optional<Version> queryVersion();
    // The device answered: shows the version in "Versão".
    void showVersion(const Version& version);

    std::unique_ptr<Ui::PortWindow> ui_;
    FrameLink& link_;
    bool deviceAnswered_ = false;
    QString answeredPort_;
    QString firmware_;
    QFutureWatcher<QList<PortEntry>> listing_;
    bool listAgain_ = false;
    QList<PortEntry> shownPorts_;
};
