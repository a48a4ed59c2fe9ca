/*
 * Turns typed lines into calls on the simulated device and answers on two streams: results on one,
 * problems on the other. The device's running state decides whether hanging up or coming back does
 * anything, and both reuse disconnect and connect, so port and registration change together.
 */
#include "Console.h"

#include "ConsoleCommand.h"
#include "SimulatedDevice.h"
#include "SimulatorRegistry.h"

#include <ostream>
#include <system_error>

namespace sim {

void Console::connect()
{
    // Started first: if this throws, nothing has been registered or announced. A failed
    // registration is only reported, as the port already works for whoever knows its name.
    device_.start();
    if (!simulator_ports::registerPort(device_.portName()))
        errors_ << "the port could not be registered in '" << simulator_ports::registryDirectory()
                << "'; the tool will not list it" << std::endl;
    // std::endl flushes, so a program reading this through a pipe gets the name at once.
    out_ << device_.portName() << std::endl;
}

void Console::disconnect()
{
    device_.stop();
    simulator_ports::unregisterPort();
}

bool Console::handle(std::string_view line)
{
    using Action = ConsoleCommand::Action;
    // Blank lines are skipped here because the parser rejects them, which would print the help.
    // The \r covers lines ending in CRLF.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
        return true;
    const std::optional<ConsoleCommand> command = parseConsoleCommand(line);
    if (!command) {
        errors_ << "not understood: " << line << '\n' << ConsoleHelp << std::endl;
        return true;
    }
    switch (command->action) {
    case Action::SetFault:
        device_.setFault(command->fault);
        out_ << "fault: " << describe(command->fault) << std::endl;
        break;
    case Action::SetFaultOnce:
        device_.setFaultOnce(command->fault);
        out_ << "next reply: " << describe(command->fault) << std::endl;
        break;
    case Action::ChangeModule:
        device_.changeModule();
        out_ << "another module on the port: every setting changed" << std::endl;
        break;
    case Action::HangUp:
        if (!device_.running()) {
            out_ << "already hung up" << std::endl;
            break;
        }
        disconnect();
        out_ << "hung up" << std::endl;
        break;
    case Action::ComeBack:
        if (device_.running()) {
            out_ << "already connected: " << device_.portName() << std::endl;
            break;
        }
        // Caught here so that a failed return leaves the console reading commands, and "back" can
        // be tried again.
        try {
            connect();
        } catch (const std::system_error& error) {
            errors_ << "cannot come back: " << error.what() << std::endl;
        }
        break;
    case Action::SetVersion:
        device_.setVersion(command->version);
        // The casts make the parts print as numbers: a std::uint8_t would go to the stream as a
        // character.
        out_ << "version " << int(command->version.major) << '.' << int(command->version.minor)
             << std::endl;
        break;
    case Action::Help:
        out_ << ConsoleHelp << std::endl;
        break;
    case Action::Quit:
        return false;
    }
    return true;
}

} // namespace sim
