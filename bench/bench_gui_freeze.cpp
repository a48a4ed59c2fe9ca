// The longest time the GUI thread stays away from its event loop while Ler, Gravar and Config.
// OK wait for the module, through the windows over the tool's own device session (its worker
// thread), against the wire-paced simulator: with the module silent (every exchange runs out
// its three attempts) and with every reply 250 ms late. A precise probe timer notes the gaps
// between its ticks from the click until the operation and its boxes have ended; boxes are
// answered from their own first event-loop turn, so the time of each is only Qt's. The
// progress window's ticks are bench_silent_device's. Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"
#include "FreezeProbe.h"

#include "FoundByClass.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "PortWindowWidgets.h"
#include "ZelvoApplication.h"

#include <QTimer>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

struct Operation {
    const char* name;
    std::function<void(ConnectedWindows&)> start; // returns once the click has been made
};

void pressOk(ConnectedWindows& windows)
{
    auto& port = toolWindow<PortWindow>();
    const QString name = QString::fromStdString(windows.device.portName());
    QTimer::singleShot(0, &port, [&port, name] {
        const PortWindowWidgets form(port);
        form.combo_porta->setEditText(name);
        form.button_OK->click();
    });
    windows.main().config->click(); // the port window's loop runs until OK has ended
}

// Connected and read on a healthy module, so that Ler and Gravar are enabled, the readout
// stopped so that no tick runs into the measurement.
void readHealthy(ConnectedWindows& windows)
{
    windows.device.setFault({});
    pressOk(windows);
    windows.main().ler->click();
    windows.waitUntilIdle();
    windows.session().stopLiveReadout();
}

qint64 longestFreeze(ConnectedWindows& windows, const Operation& operation, sim::Fault fault)
{
    readHealthy(windows);
    windows.device.setFault(fault);
    FreezeProbe probe;
    probe.restart();
    operation.start(windows);
    windows.waitUntilIdle();
    probe.measure(false);
    return probe.longestMs();
}

void run()
{
    ConnectedWindows windows;
    const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Yes; }};
    const Operation operations[] = {
        {"ler", [](ConnectedWindows& w) { w.main().ler->click(); }},
        {"gravar", [](ConnectedWindows& w) { w.main().gravar->click(); }},
        {"config_ok", pressOk},
    };
    const struct {
        const char* name;
        sim::Fault fault;
    } modules[] = {{"silent", {sim::Fault::Kind::Silent}},
                   {"late", {sim::Fault::Kind::Slow, 250ms}}};
    // The first boxes and repaints load fonts and styles.
    longestFreeze(windows, operations[0], modules[0].fault);
    for (const auto& module : modules)
        for (const Operation& operation : operations)
            printFigure({std::string("ui_longest_freeze_") + operation.name + "_" + module.name,
                         static_cast<double>(longestFreeze(windows, operation, module.fault)), "ms",
                         "<= 50"});
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    try {
        run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_gui_freeze: %s\n", e.what());
        return 1;
    }
    return 0;
}
