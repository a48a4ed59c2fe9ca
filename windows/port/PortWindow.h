#pragma once

#include "DeviceResults.h"
#include "LastAdapter.h"
#include "OpenOutcome.h"
#include "PortEntry.h"
#include "PortSources.h"

#include "Flow.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DeviceSession;
class SettingsDocument;

namespace Ui {
class PortWindow;
}

// The port window: the user picks a serial port and connects; OK opens it through the device
// session and asks the module for its firmware version, which the settings document then
// holds with the port. Shown with exec(), it ends Accepted after OK, which replaces the
// connection there was (connectionReplaced), and Rejected after Cancelar. The adapter a module
// answered on is remembered for the next start, which preselects it when present.
class PortWindow : public QDialog {
    Q_OBJECT

public:
    PortWindow(DeviceSession& session, SettingsDocument& document, PortSources sources = {},
               QWidget* parent = nullptr);
    ~PortWindow() override;

    // The port being tried, or tried last.
    const QString& portTried() const { return portTried_; }

    // OK pressed with name in the port box, without showing the window: the connection that the
    // command line asks for at start, and Conectar a <porta>.
    void pressOkOn(const QString& name);

    // The port of the adapter last connected through in the list taken last; empty when it is
    // absent or none is remembered.
    QString lastAdapterPort() const;

    // Lists the ports beside the GUI thread (portsListed); a request while a listing runs is
    // served by another one after it, so that the box never keeps a list older than the
    // request.
    void listPorts();
    // A fresh list of the ports, taken beside the GUI thread; the box is left as it is.
    QFuture<QList<PortEntry>> freshPorts() const;

    // Automatic connection (AutoConnect.cpp): after one question that lists candidates, closes
    // the port and sends the version query to each candidate in turn, in a window of its own
    // that tells which port it tries and whose Cancelar stops the query under way at once; a
    // busy port is not even opened. Connects to the first that answers as OK on it would; when
    // none does, one message lists each port's outcome. ended(triedPorts) runs last; false when
    // there was no candidate or the user said no, and nothing changed.
    shell::Flow connectAutomatically(QList<PortEntry> candidates,
                                     std::function<void(bool triedPorts)> ended);

Q_SIGNALS:
    // The port box holds a list taken after the last request for one.
    void portsListed();
    // A port is about to be opened: portTried().
    void connecting();
    // The connection there was is closed; the document holds what answered, if anything did.
    // Follows every connecting() of OK, also when something thrown ends the attempt.
    void connectionReplaced();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::Flow button_OKClick();
    void button_CancelClick();

    void connectSignals();
    void showPorts(const QList<PortEntry>& ports);
    // The port named in the port box, blanks around it left out.
    QString chosenPort() const;
    // The module on port answered: the document holds it, the version is shown in "Versão".
    void takeVersion(const QString& port, const FirmwareVersion& version);

    std::unique_ptr<Ui::PortWindow> ui_;
    DeviceSession& session_;
    SettingsDocument& document_;
    QString portTried_;
    QFutureWatcher<QList<PortEntry>> listing_;
    bool listAgain_ = false;
    QList<PortEntry> shownPorts_;
    std::function<QList<PortEntry>()> portList_;
    std::shared_ptr<QSettings> store_;
    LastAdapter lastAdapter_;
};
