// The user guide under Ajuda: the README's Portuguese guide, every picture it shows built in.

#include "UserGuideWindow.h"

#include "ShellTest.h"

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
