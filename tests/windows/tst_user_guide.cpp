// The user guide under Ajuda: the README's Portuguese guide, every picture it shows built in.

#include "UserGuideWindow.h"

#include "ShellTest.h"

#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

class UserGuideTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sectionRunsToTheNextHeadingOfItsLevel_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("section");
        QTest::newRow("between two")
            << "# T\n## Guia do usuário\n### Ler\ntexto\n## User guide\nx\n"
            << "## Guia do usuário\n### Ler\ntexto\n";
        QTest::newRow("the last") << "# T\n## Guia do usuário\n### Ler\n"
                                  << "## Guia do usuário\n### Ler\n";
        QTest::newRow("none") << "# T\n## User guide\n"
                              << "";
    }

    void sectionRunsToTheNextHeadingOfItsLevel()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, section);
        QCOMPARE(userGuideSection(markdown), section);
    }

    void windowsSectionMovesToTheTop_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("reordered");
        QTest::newRow("from the middle")
            << "## Guia do usuário\n\n### Instalação\napt\n\n### Windows\nzip\n\n### Ler\nx\n"
            << "## Guia do usuário\n\n### Windows\nzip\n\n### Instalação\napt\n\n### Ler\nx\n";
        QTest::newRow("the last, no final line break")
            << "## Guia do usuário\nIntro.\n### Instalação\napt\n### Windows\nzip"
            << "## Guia do usuário\nIntro.\n### Windows\nzip\n### Instalação\napt\n";
        QTest::newRow("already first") << "## G\n### Windows\nzip\n### Ler\nx\n"
                                       << "## G\n### Windows\nzip\n### Ler\nx\n";
        QTest::newRow("the only one") << "## G\n### Windows\nzip\n"
                                      << "## G\n### Windows\nzip\n";
        QTest::newRow("none") << "## G\n### Ler\nx\n### Windows 11\ny\n"
                              << "## G\n### Ler\nx\n### Windows 11\ny\n";
    }

    void windowsSectionMovesToTheTop()
    {
        QFETCH(QString, guide);
        QFETCH(QString, reordered);
        QCOMPARE(windowsSectionFirst(guide), reordered);
    }

    // The README's own guide, as the Windows build shows it: Windows first, nothing lost.
    void readmeGuideOpensAtWindows()
    {
        QFile readme(QStringLiteral(":/guide/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString guide = userGuideSection(QString::fromUtf8(readme.readAll()));
        const QString reordered = windowsSectionFirst(guide);
        QVERIFY(reordered.startsWith(QStringLiteral("## Guia do usuário\n\n### Windows\n")));
        QCOMPARE(reordered.size(), guide.size());
        QVERIFY(reordered.indexOf(QStringLiteral("### Windows\n")) <
                reordered.indexOf(QStringLiteral("### Instalação\n")));
    }

    void showsThePortugueseGuideWithEveryPicture()
    {
        UserGuideWindow window;
        const QTextDocument* guide = window.browser()->document();
        QVERIFY(guide->toPlainText().startsWith(QStringLiteral("Guia do usuário")));
        QVERIFY(guide->toPlainText().contains(QStringLiteral("Conectar")));
        QVERIFY(!guide->toPlainText().contains(QStringLiteral("User guide")));

        QStringList pictures;
        for (QTextBlock block = guide->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    pictures << format.toImageFormat().name();
            }
        }
        QVERIFY(pictures.size() >= 4);
        for (const QString& picture : pictures) {
            const QVariant image =
                window.browser()->loadResource(QTextDocument::ImageResource, QUrl(picture));
            QVERIFY2(image.isValid(), qPrintable(picture));
        }
    }
};

int main(int argc, char** argv)
{
    return runShellTest<UserGuideTest>(argc, argv);
}

#include "tst_user_guide.moc"
