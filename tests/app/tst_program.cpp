// The zelvo program as a shell starts it, without a display: --help and --version answer, an
// unknown option is an error, and a missing display is said in one line.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Far beyond what the program takes to answer: only a hang reaches it.
constexpr int Deadline = 60'000;

Run runWithoutDisplay(const QStringList& arguments, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELVO_PROGRAM), arguments);
    if (!program.waitForFinished(Deadline) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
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
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "tst_program.moc"
