/*
 * Checks what the running application object tells Qt: its name, the display name that follows
 * from it, and Portuguese texts for Qt's own buttons. The tests share one application, so one that
 * changes its state must put it back.
 */
#include "ShellTest.h"

#include <QScopeGuard>

class ApplicationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namedZelvoProgramavel()
    {
        QCOMPARE(QCoreApplication::applicationName(), "Zelvo Programável");
    }

    // Qt appends " — <display name>" to window titles once a display name is set. Unset, the
    // display name keeps following the application name.
    void noDisplayName()
    {
        // QCOMPARE returns from the function when it fails. The guard restores the name on that
        // path too, so later tests still find the real one.
        const auto restore = qScopeGuard(
            [] { QCoreApplication::setApplicationName(QStringLiteral("Zelvo Programável")); });
        QCoreApplication::setApplicationName("Outro nome");
        QCOMPARE(QGuiApplication::applicationDisplayName(), "Outro nome");
    }

    void qtSpeaksPortuguese_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("portuguese");

        // "OK" is the same in both languages, and translate returns its source text when it finds
        // no translation. The Yes and No rows are the ones that tell whether the translation is
        // loaded.
        QTest::newRow("OK") << "OK"
                            << "OK";
        QTest::newRow("Yes") << "&Yes"
                             << "&Sim";
        QTest::newRow("No") << "&No"
                            << "&Não";
    }

    void qtSpeaksPortuguese()
    {
        QFETCH(QString, english);
        QFETCH(QString, portuguese);
        // The lookup needs the exact context and source text, including the & that marks the
        // shortcut key.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", english.toUtf8()), portuguese);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ApplicationTest>(argc, argv);
}

#include "tst_application.moc"
