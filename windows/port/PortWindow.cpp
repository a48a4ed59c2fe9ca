/*
 * Lists the serial ports on a worker thread, lets the user choose or type one, and opens it to ask
 * the module behind it for its version. A finished listing goes through showPorts into the box and
 * into shownPorts_, the list in which takeVersion and lastAdapterPort look up the adapter. OK runs
 * as a coroutine: it announces connecting(), waits for the session with the window locked and
 * updates the document, and a scope guard announces connectionReplaced() at the end.
 */
#include "PortWindow.h"

#include "DeviceSession.h"
#include "OpenFailureDetail.h"
#include "PortChoice.h"
#include "PortDetails.h"
#include "SettingsDocument.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "InputLock.h"
#include "MessageBox.h"
#include "PlainText.h"

#include <QPointer>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

// lastAdapter_ is built on *store_, so store_ has to stay declared before it in the class.
// connectSignals comes before listPorts so that the watcher's finished signal already has its
// handler.
PortWindow::PortWindow(DeviceSession& session, SettingsDocument& document, PortSources sources,
                       QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PortWindow>()), session_(session),
      document_(document), portList_(std::move(sources.list)),
      store_(sources.store ? std::move(sources.store) : LastAdapter::userStore()),
      lastAdapter_(*store_)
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
    // listAgain_ is cleared before listPorts so that requests during the new run can set it again.
    // Three requests during one listing cause one more listing, and portsListed goes out only
    // after that one.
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
        listing_.setFuture(QtConcurrent::run(portList_));
}

QFuture<QList<PortEntry>> PortWindow::freshPorts() const
{
    // The future is separate from listing_, so no portsListed follows and the box may be listing
    // at the same time.
    return QtConcurrent::run(portList_);
}

void PortWindow::showPorts(const QList<PortEntry>& ports)
{
    // An unchanged list leaves the box alone, and with it the user's selection or half-typed name.
    if (ports == shownPorts_)
        return;
    QComboBox* combo = ui_->combo_porta;
    const QString shown = combo->currentText();
    // Has to be worked out before clear(), against the old items. If ttyUSB0 came from the list
    // and is now gone, typed is false and preselectedPort chooses; a typed name missing from both
    // lists is put back.
    const bool typed = !shown.isEmpty() && combo->findText(shown) < 0;
    combo->clear();
    for (const PortEntry& port : ports) {
        combo->addItem(port.name);
        if (const QString details = portDetails(port); !details.isEmpty())
            combo->setItemData(combo->count() - 1, shell::plainToolTip(details), Qt::ToolTipRole);
    }
    shownPorts_ = ports;
    if (typed && combo->findText(shown) < 0)
        combo->setEditText(shown); // a name the user typed stays as typed
    else
        combo->setCurrentIndex(
            static_cast<int>(preselectedPort(ports, shown, lastAdapter_.identity())));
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

shell::Flow PortWindow::button_OKClick()
{
    // Set before connecting(), whose receivers can read it through portTried().
    portTried_ = chosenPort();
    // Whatever ends the flow, a throw too, the window locked by connecting() is freed; the
    // connection there was is not trusted any more.
    const auto replaced = qScopeGuard([window = QPointer(this)] {
        if (!window)
            return;
        Q_EMIT window->connectionReplaced();
        // Accepted whatever came of it: the connection there was before is closed.
        window->done(Accepted);
    });
    Q_EMIT connecting();
    // Declared after the guard and so destroyed before it: the window is unlocked again by the
    // time connectionReplaced() goes out and done() is called.
    const shell::InputLock lock(*this, {});
    const OpenResult result = co_await session_.openPort(portTried_);
    if (result.ok) {
        takeVersion(portTried_, result.bytes);
    } else {
        document_.disconnect();
        if (const OpenOutcome opened = result.opened.value_or(OpenOutcome{}); !opened) {
            shell::showMessage(QStringLiteral("Invalid COMM Port"), QStringLiteral("Fail"));
            // The window goes away before the detailed message. The result is still Accepted,
            // since the guard's done() runs later and exec() reads the result only once its event
            // loop has control back.
            close();
            shell::showDetailedMessage(QStringLiteral("Erro ao abrir a Serial"),
                                       openFailureDetail(opened, portTried_, loginName()),
                                       QStringLiteral("Falha"));
        } else {
            shell::showDetailedMessage(QStringLiteral("Falha na Comunicação"),
                                       silentPortDetail(portTried_), QStringLiteral("Falha"));
        }
    }
}

void PortWindow::takeVersion(const QString& port, const FirmwareVersion& version)
{
    const QString firmware = QStringLiteral("%1.%2").arg(version[0]).arg(version[1]);
    document_.connect(port, firmware);
    // Named as the list names it, or with its /dev/ path.
    const QString listed = port.startsWith(QStringLiteral("/dev/")) ? port.mid(5) : port;
    // /dev/ttyUSB0 is looked up as ttyUSB0. A port that is not in the shown list connects all the
    // same but is not remembered.
    for (const PortEntry& entry : shownPorts_) {
        if (entry.name == listed)
            lastAdapter_.remember(entry);
    }
    shell::showMessage(firmware, QStringLiteral("Versão"));
}

void PortWindow::button_CancelClick()
{
    close();
}

QString PortWindow::lastAdapterPort() const
{
    const qsizetype at = lastAdapter_.indexIn(shownPorts_);
    return at < 0 ? QString() : shownPorts_[at].name;
}

void PortWindow::pressOkOn(const QString& name)
{
    // chosenPort() reads the box, so the name goes there first. The flow that OK starts may still
    // be waiting when this call returns.
    ui_->combo_porta->setEditText(name);
    button_OKClick();
}
