#pragma once

#include "PortExamples.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace shell {

// What the command line asks of a run of the tool.
struct CommandLine {
    // Set when the program is to end at once with this code: --help and --version (0, their text
    // written to out) or a command line in error (2, the error and the usage written to err).
    std::optional<int> exitCode;
    // --port NAME: connect at start to NAME, as Config. and OK would; empty when not asked for.
    QString port;
    // FILE: a settings file or a value log to open at start; empty when none is named.
    QString file;
    // --report OUT: no window; the report of the settings file FILE is written to OUT. Empty
    // when not asked for.
    QString report;
};

// Reads arguments (the program's name first). Needs no application object, so that --help and
// --version work without a display. Qt's own options (-platform, -style, -display, …) are
// accepted and left to the application object.
CommandLine readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// What --help writes, with port names as the platform writes them.
QString usageText(PortNaming naming = ThisPlatform);

// argv as a list, in the locale's encoding.
QStringList argumentList(int argc, char** argv);

} // namespace shell
