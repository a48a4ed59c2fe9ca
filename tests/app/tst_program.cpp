// The zelvo program as a shell starts it, without a display: --help and --version answer, an
// unknown option is an error, a missing display is said in one line, and --report writes a
// settings file's report, never over that file nor over another that is no PDF.

#include "FileSizeLimit.h"
#include "PdfText.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Far beyond what the program takes to answer: only a hang reaches it.
constexpr int Deadline = 60'000;

Run runWithoutDisplay(const QStringList& arguments, const QString& display,
                      const QProcessEnvironment& extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(extra);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELVO_PROGRAM), arguments);
    if (!program.waitForFinished(Deadline) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// A settings file as the tool saves one: Tempo Injec. 1200 ms, read on ttyUSB0 from firmware 2.7.
const QByteArray SettingsFile =
    R"({"format": "zelvo-settings", "formatVersion": 1, "savedAt": "2026-12-16T10:22:01-03:00",
        "firmware": "2.7", "port": "ttyUSB0",
        "settings": "c211281424f4010203040506b80512832d922c010d0333998f"})";

// A report written before, which a new one may replace.
const QByteArray EarlierReport = "%PDF-1.4\n% the report printed before\n";

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("errStart");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Uso: zelvo [opções] [ARQUIVO]\n"
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Zelvo Programável "
                                   << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "zelvo: opção desconhecida: bogus\n\nUso:";
    }

    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, outStart);
        QFETCH(QString, errStart);
        const Run run = runWithoutDisplay(arguments, {});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out.left(outStart.size()), outStart);
        QCOMPARE(run.out.isEmpty(), outStart.isEmpty());
        QCOMPARE(run.err.left(errStart.size()), errStart);
        QCOMPARE(run.err.isEmpty(), errStart.isEmpty());
    }

    void missingDisplayIsSaidInOneLine_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("named");
        QTest::newRow("no DISPLAY") << ""
                                    << "DISPLAY=não definida";
        QTest::newRow("a display that does not answer") << ":4321"
                                                        << "DISPLAY=:4321";
    }

    void missingDisplayIsSaidInOneLine()
    {
        QFETCH(QString, display);
        QFETCH(QString, named);
        const Run run = runWithoutDisplay({"--port", "pts/3"}, display);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY2(run.err.endsWith(u'\n'), qPrintable(run.err));
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QVERIFY2(run.err.contains("xvfb-run -a zelvo"), qPrintable(run.err));
    }

    // Whatever runtime folder the environment gives, stderr stays empty: Qt's own warnings about
    // it are no concern of the report's.
    void reportOfASettingsFile_data()
    {
        QTest::addColumn<QString>("runtimeFolder");
        QTest::newRow("a runtime folder of the user's own") << "runtime";
        QTest::newRow("no runtime folder") << "";
        QTest::newRow("a runtime folder others may read") << "open-runtime";
    }

    void reportOfASettingsFile()
    {
        QFETCH(QString, runtimeFolder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path())
                    .mkdir("runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir(dir.path())
                    .mkdir("open-runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther));
        const QString input = dir.filePath("carro.zelvo");
        const QString output = dir.filePath("relatorio.pdf");
        write(input, SettingsFile);
        write(output, EarlierReport); // replaced, being a PDF
        const Run run = runReport({"--report", output, input},
                                  runtimeFolder.isEmpty() ? "" : dir.filePath(runtimeFolder));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        QCOMPARE(pdf_text::pages(output), std::optional(1));
        const std::optional<QString> text = pdf_text::text(output);
        QVERIFY2(text, "pdftotext (poppler-utils) is missing: run scripts/deps.sh");
        // The date from the test's clock, the file's values with their units, where they came
        // from.
        QVERIFY2(text->contains("Emitido em 16/12/2026 às 14:00"), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text, {"Tempo Injec.", "1200", "ms"}), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text, {"Porta", "ttyUSB0"}), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text, {"Versão", "2.7"}), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text,
                                   {"Origem", "arquivo carro.zelvo, salvo em 16/12/2026 às 10:22"}),
                 qPrintable(*text));
        QVERIFY2(text->contains("Valores não comparados com os do módulo."), qPrintable(*text));
    }

    // Whatever fails, the output is the old file whole, or no file, and stderr says why in a
    // line that names the file.
    void reportRefusedOrNotWritten_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("errStart");
        QTest::newRow("no settings file")
            << QByteArray("format,zelvo\n") << "relatorio.pdf" << false
            << "zelvo: o arquivo \"%1/carro.zelvo\" não é um arquivo JSON válido";
        QTest::newRow("a folder that is not there")
            << SettingsFile << "falta/relatorio.pdf" << false
            << "zelvo: não foi possível gravar o relatório \"%1/falta/relatorio.pdf\": ";
        QTest::newRow("a full disk")
            << SettingsFile << "relatorio.pdf" << true
            << "zelvo: não foi possível gravar o relatório \"%1/relatorio.pdf\": ";
    }

    void reportRefusedOrNotWritten()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, outputName);
        QFETCH(bool, fullDisk);
        QFETCH(QString, errStart);
        QTemporaryDir dir;
        write(dir.filePath("carro.zelvo"), input);
        const QString output = dir.filePath(outputName);
        write(dir.filePath("relatorio.pdf"), EarlierReport);
        Run run;
        {
            // The program inherits the limit: its writes past 1 KiB fail as on a full disk.
            std::optional<FileSizeLimit> full;
            if (fullDisk)
                full.emplace(1024);
            run = runReport({"--report", output, dir.filePath("carro.zelvo")}, dir.path());
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(errStart.arg(dir.path())), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
        QCOMPARE(contentOf(dir.filePath("relatorio.pdf")), EarlierReport);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"carro.zelvo", "relatorio.pdf"}));
    }

    // Names swapped or mistyped: the settings file itself, under any name, or another file that
    // is no PDF, whatever its name says, is refused with exit code 2 and nothing written.
    void reportReplacesNoSettingsFile_data()
    {
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("errText");
        const QString itself = "zelvo: o relatório não foi gravado: \"%1/%2\" é o próprio "
                               "arquivo de ajustes \"%1/carro.zelvo\"\n";
        const QString noPdf = "zelvo: o relatório não foi gravado: \"%1/%2\" já existe e não é "
                              "um PDF\n";
        QTest::newRow("the settings file") << "carro.zelvo" << itself;
        QTest::newRow("a symbolic link to it") << "atalho.pdf" << itself;
        QTest::newRow("a hard link to it") << "outro-nome.pdf" << itself;
        QTest::newRow("another car's settings file") << "outro.zelvo" << noPdf;
        QTest::newRow("no PDF but named one") << "notas.pdf" << noPdf;
    }

    void reportReplacesNoSettingsFile()
    {
        QFETCH(QString, outputName);
        QFETCH(QString, errText);
        QTemporaryDir dir;
        const QString input = dir.filePath("carro.zelvo");
        write(input, SettingsFile);
        QVERIFY(QFile::link("carro.zelvo", dir.filePath("atalho.pdf")));
        QCOMPARE(::link(QFile::encodeName(input).constData(),
                        QFile::encodeName(dir.filePath("outro-nome.pdf")).constData()),
                 0);
        const QByteArray otherCar = QByteArray(SettingsFile).replace("ttyUSB0", "ttyUSB1");
        write(dir.filePath("outro.zelvo"), otherCar);
        write(dir.filePath("notas.pdf"), "notes\n");
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        const Run run = runReport({"--report", dir.filePath(outputName), input}, dir.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, errText.arg(dir.path(), outputName));
        QCOMPARE(contentOf(input), SettingsFile);
        QCOMPARE(contentOf(dir.filePath("outro.zelvo")), otherCar);
        QCOMPARE(contentOf(dir.filePath("notas.pdf")), QByteArray("notes\n"));
        QCOMPARE(QFileInfo(dir.filePath("atalho.pdf")).symLinkTarget(), input);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
    }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // zelvo --report as an office runs it, without a display, its clock set by the test; an
    // empty runtime folder is none, as for Qt.
    static Run runReport(const QStringList& arguments, const QString& runtimeFolder)
    {
        QProcessEnvironment environment;
        environment.insert("ZELVO_REPORT_TIME", "2026-12-16T14:00:00-03:00");
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        return runWithoutDisplay(arguments, {}, environment);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
