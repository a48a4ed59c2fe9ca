/*
 * Reads the command line into a CommandLine and writes the help, version or error text itself.
 * Qt's parser splits the arguments, errorOf then judges the result and words the errors in
 * Portuguese, and an exit code is set only when the program should not go on to start. The caller
 * supplies the streams, and no application object is needed.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace shell {
namespace {

// The %1 is filled in by usageText, because port names differ between platforms.
const QString Usage = QStringLiteral(
    "Uso: zelvo [opções] [ARQUIVO]\n"
    "Zelvo Programável: conecta ao módulo Zelvo pela porta serial, lê e grava os seus ajustes,\n"
    "mostra os valores instantâneos e faz as calibrações.\n"
    "\n"
    "Opções:\n"
    "  -h, --help       Mostra esta ajuda e sai.\n"
    "  -v, --version    Mostra a versão e sai.\n"
    "  --port PORTA     Conecta ao abrir, como Config. e OK com PORTA na caixa \"Porta \"\n"
    "                   (por exemplo %1).\n"
    "  --report SAIDA.pdf\n"
    "                   Não abre janela: grava em SAIDA.pdf o relatório do arquivo de\n"
    "                   ajustes ARQUIVO, como Arquivo > Relatório…, e sai.\n"
    "  ARQUIVO          Abre um arquivo de ajustes (.zelvo), como Arquivo > Abrir ajustes,\n"
    "                   ou um registro de valores (.csv), como Arquivo > Abrir registro.\n");

// The options that QGuiApplication and QApplication take themselves, with a value or without.
const QStringList QtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("qmljsdebugger")};
const QStringList QtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                             QStringLiteral("nograb"), QStringLiteral("dograb"),
                             QStringLiteral("sync")};

// Declares Qt's own options so that they do not count as unknown. Those in QtOptionsWithValue must
// be declared with a value, or the word after them would be taken for the file to open.
void addQtOptions(QCommandLineParser& parser)
{
    for (const QString& name : QtOptionsWithValue) {
        QCommandLineOption option(name, {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : QtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The parser's own error texts are English and need an application object to be translated; the
// ones left after the unknown options are "Missing value after '--port'." and "Unexpected value
// after '--help'.".
QString errorOf(const QCommandLineParser& parser, const CommandLine& commandLine, bool portGiven,
                bool reportGiven)
{
    // Unknown options come first because they can be named directly; the parser's English text is
    // looked at only for what remains.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("opção desconhecida: %1").arg(parser.unknownOptionNames().first());
    if (const QString error = parser.errorText(); !error.isEmpty()) {
        // Splitting at the quotes makes section 1 the option: "Missing value after '--port'."
        // gives --port.
        const QString option = error.section(u'\'', 1, 1);
        return error.startsWith(QStringLiteral("Missing"))
                   ? QStringLiteral("falta o valor depois de %1").arg(option)
                   : QStringLiteral("valor inesperado depois de %1").arg(option);
    }
    if (parser.positionalArguments().size() > 1)
        return QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments()[1]);
    // The port was trimmed when it was read, so --port with only spaces ends here too. The isSet
    // flag is needed because an empty port alone also means that none was asked for.
    if (portGiven && commandLine.port.isEmpty())
        return QStringLiteral("--port precisa do nome de uma porta");
    // Trimmed for this test only; the output name itself is used as it was typed.
    if (reportGiven && commandLine.report.trimmed().isEmpty())
        return QStringLiteral("--report precisa do nome do arquivo PDF");
    if (reportGiven && commandLine.file.isEmpty())
        return QStringLiteral("--report precisa do arquivo de ajustes: zelvo --report SAIDA.pdf "
                              "ARQUIVO.zelvo");
    if (reportGiven && portGiven)
        return QStringLiteral("--report não conecta ao módulo: não use --port com ele");
    return {};
}

} // namespace

QString usageText(PortNaming naming)
{
    return Usage.arg(naming == PortNaming::Windows
                         ? QStringLiteral("COM3 ou COM10")
                         : QStringLiteral("ttyUSB0, pts/3 ou /dev/serial/by-id/..."));
}

CommandLine readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    // Makes -platform one long option; by default a single dash would be read as the letters p, l,
    // a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption port(QStringLiteral("port"), {}, QStringLiteral("PORTA"));
    const QCommandLineOption report(QStringLiteral("report"), {}, QStringLiteral("SAIDA.pdf"));
    parser.addOptions({help, version, port, report});
    addQtOptions(parser);

    // parse only reports failure, whereas process would print its own text and exit the program.
    // The first argument is skipped as the program's name.
    const bool parsed = parser.parse(arguments);
    CommandLine commandLine;
    // These values are filled in before the error check because errorOf examines them. A repeated
    // --port counts with its last value, and value(0) gives an empty file when no argument is
    // left.
    commandLine.port = parser.value(port).trimmed();
    commandLine.file = parser.positionalArguments().value(0);
    commandLine.report = parser.value(report);
    // Errors win over help and version: "zelvo --help a b" has one argument too many, so it writes
    // the error and the usage to err and sets 2. With both --help and --version, help wins.
    if (const QString error =
            errorOf(parser, commandLine, parser.isSet(port), parser.isSet(report));
        !parsed || !error.isEmpty()) {
        err << "zelvo: " << error << "\n\n" << usageText();
        err.flush();
        commandLine.exitCode = 2;
    } else if (parser.isSet(help)) {
        out << usageText();
        commandLine.exitCode = 0;
    } else if (parser.isSet(version)) {
        out << "Zelvo Programável " << ZELVO_VERSION << '\n';
        commandLine.exitCode = 0;
    }
    // QTextStream buffers, so the text must be pushed out before the caller ends the program.
    out.flush();
    return commandLine;
}

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace shell
