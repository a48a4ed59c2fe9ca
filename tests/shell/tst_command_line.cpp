// The command line, read before there is an application object: options, Qt's own options, and
// what goes to stdout and stderr with which exit code.

#include "CommandLine.h"

#include <QTest>
#include <QTextStream>

// Feeds argument lists to readCommandLine and compares the options it returns with what it wrote
// to two streams held in strings, so no process has to be started.
class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the tool runs
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errStart");

        const QString usage = QStringLiteral("Uso: zelvo [opções] [ARQUIVO]\n");
        const QString version = QStringLiteral("Zelvo Programável " ZELVO_VERSION "\n");
        // Puts the program's name in front, as in argv, so the rows list just what a user types
        // after it.
        const auto row = [](const char* name, QStringList arguments, int exitCode, QString port,
                            QString file, QString out, QString errStart) {
            QTest::newRow(name) << (QStringList{"zelvo"} + arguments) << exitCode << port << file
                                << out << errStart;
        };
        row("nothing", {}, -1, "", "", "", "");
        row("--help", {"--help"}, 0, "", "", usage, "");
        row("-h", {"-h"}, 0, "", "", usage, "");
        row("--version", {"--version"}, 0, "", "", version, "");
        row("-v", {"-v"}, 0, "", "", version, "");
        row("--port", {"--port", "pts/3"}, -1, "pts/3", "", "", "");
        // Blanks around the name are dropped: "= /dev/ttyUSB0 " gives "/dev/ttyUSB0".
        row("--port= with blanks", {"--port= /dev/ttyUSB0 "}, -1, "/dev/ttyUSB0", "", "", "");
        // -platform and -style take the word after them. If they were not known as Qt's, offscreen
        // or fusion would be taken for the file, which this row expects to be empty.
        row("Qt's options",
            {"-platform", "offscreen", "-style", "fusion", "-reverse", "--port", "ttyUSB0"}, -1,
            "ttyUSB0", "", "", "");
        row("a file", {"/home/ana/Gol 1.6.zelvo"}, -1, "", "/home/ana/Gol 1.6.zelvo", "", "");
        row("a file and a port", {"valores.csv", "--port", "pts/3"}, -1, "pts/3", "valores.csv", "",
            "");
        // After -- a leading dash no longer marks an option, so such a file can still be opened.
        row("a file after --", {"--", "-estranho.zelvo"}, -1, "", "-estranho.zelvo", "", "");
        // The message gives the name without its dashes, for long and short options alike.
        row("unknown option", {"--bogus"}, 2, "", "", "",
            "zelvo: opção desconhecida: bogus\n\n" + usage);
        row("unknown short option", {"-x"}, 2, "", "", "",
            "zelvo: opção desconhecida: x\n\n" + usage);
        // The first file stays in the result beside the error; the second is the one reported.
        row("two files", {"a.zelvo", "b.csv"}, 2, "", "a.zelvo", "",
            "zelvo: argumento inesperado: b.csv\n\n" + usage);
        row("--port without a name", {"--port"}, 2, "", "", "",
            "zelvo: falta o valor depois de --port\n\n" + usage);
        row("--port with a blank name", {"--port", "  "}, 2, "", "", "",
            "zelvo: --port precisa do nome de uma porta\n\n" + usage);
        row("--help with a value", {"--help=x"}, 2, "", "", "",
            "zelvo: valor inesperado depois de --help\n\n" + usage);
        // Although --help comes first, nothing may go to stdout: the whole line has to be read
        // before any help is printed.
        row("an error wins over --help", {"--help", "--bogus"}, 2, "", "", "",
            "zelvo: opção desconhecida: bogus\n\n" + usage);
    }

    void reads()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, port);
        QFETCH(QString, file);
        QFETCH(QString, out);
        QFETCH(QString, errStart);
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        const shell::CommandLine commandLine =
            shell::readCommandLine(arguments, outStream, errStream);
        // An empty exitCode means that the program goes on, and becomes the -1 of the rows.
        QCOMPARE(commandLine.exitCode.value_or(-1), exitCode);
        QCOMPARE(commandLine.port, port);
        QCOMPARE(commandLine.file, file);
        // Just the start is compared, since the help goes on after its usage line.
        QCOMPARE(outText.left(out.size()), out);
        // An expected "" would match any text above, as left(0) is empty. Comparing emptiness as
        // well catches output where there should be none.
        QCOMPARE(outText.isEmpty(), out.isEmpty());
        QCOMPARE(errText.left(errStart.size()), errStart);
        QCOMPARE(errText.isEmpty(), errStart.isEmpty());
    }

    // --report names the PDF and needs the settings file; it opens no port.
    void readsReport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the report is written
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("errStart");
        // Starts with the blank line that separates an error from the usage, so the rows append it
        // directly to their message.
        const QString usage = QStringLiteral("\n\nUso: zelvo [opções] [ARQUIVO]\n");
        const auto row = [](const char* name, QStringList arguments, int exitCode, QString report,
                            QString errStart) {
            QTest::newRow(name) << (QStringList{"zelvo"} + arguments) << exitCode << report
                                << errStart;
        };
        row("a report", {"--report", "saida.pdf", "Gol.zelvo"}, -1, "saida.pdf", "");
        row("the file first", {"Gol.zelvo", "--report=relatório 1.pdf"}, -1, "relatório 1.pdf", "");
        // The name of the report is returned even when the line is refused.
        row("no settings file", {"--report", "saida.pdf"}, 2, "saida.pdf",
            "zelvo: --report precisa do arquivo de ajustes: zelvo --report SAIDA.pdf "
            "ARQUIVO.zelvo" +
                usage);
        row("no name", {"--report"}, 2, "", "zelvo: falta o valor depois de --report" + usage);
        // A blank name is refused but returned as typed, " ", whereas a blank port comes back
        // empty.
        row("a blank name", {"--report", " ", "Gol.zelvo"}, 2, " ",
            "zelvo: --report precisa do nome do arquivo PDF" + usage);
        // Refused outright instead of ignoring the port, with the report's name still filled in.
        row("with a port", {"--report", "saida.pdf", "--port", "pts/3", "Gol.zelvo"}, 2,
            "saida.pdf", "zelvo: --report não conecta ao módulo: não use --port com ele" + usage);
    }

    void readsReport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, report);
        QFETCH(QString, errStart);
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        const shell::CommandLine commandLine =
            shell::readCommandLine(arguments, outStream, errStream);
        QCOMPARE(commandLine.exitCode.value_or(-1), exitCode);
        QCOMPARE(commandLine.report, report);
        QCOMPARE(errText.left(errStart.size()), errStart);
        QCOMPARE(errText.isEmpty(), errStart.isEmpty());
        // Holds for all rows: neither an accepted report nor an error writes to stdout.
        QCOMPARE(outText, QString());
    }

    void helpNamesEveryOption()
    {
        QString help;
        QString ignored;
        QTextStream out(&help);
        QTextStream err(&ignored);
        shell::readCommandLine({"zelvo", "--help"}, out, err);
        // The option is also the failure message, so a failed check tells which one is absent from
        // the help.
        for (const char* option :
             {"-h, --help", "-v, --version", "--port PORTA", "--report SAIDA.pdf", "ARQUIVO"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // Port names as each platform writes them: a Windows user has no ttyUSB0.
    void portExamplesAreThePlatforms_data()
    {
        // The naming is passed in, so both sets of examples are checked on any platform.
        QTest::addColumn<shell::PortNaming>("naming");
        QTest::addColumn<QString>("helpExamples");
        QTest::addColumn<QString>("cables");
        QTest::newRow("POSIX") << shell::PortNaming::Posix
                               << "(por exemplo ttyUSB0, pts/3 ou /dev/serial/by-id/...).\n"
                               << "ttyUSB0 ou ttyACM0";
        QTest::newRow("Windows") << shell::PortNaming::Windows << "(por exemplo COM3 ou COM10).\n"
                                 << "COM3 ou COM4";
    }

    void portExamplesAreThePlatforms()
    {
        QFETCH(shell::PortNaming, naming);
        QFETCH(QString, helpExamples);
        QFETCH(QString, cables);
        // The help holds much more than the examples, so it is searched; the cable names are a
        // text of their own and must match exactly.
        QVERIFY(shell::usageText(naming).contains(helpExamples));
        QCOMPARE(shell::cablePortExamples(naming), cables);
    }
};

// Creates no application object, so reading the command line must not depend on one.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
