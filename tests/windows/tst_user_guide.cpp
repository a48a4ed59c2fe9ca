// The user guide under Ajuda: the Portuguese guide, every picture and page it links to built in.

#include "UserGuideWindow.h"

#include "ShellTest.h"

#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

// Checks the reordering that puts the guide's Windows section first, on small texts and on the
// built-in guide, and then the window that shows the guide. For the window, the pictures and links
// are collected from the document the browser has laid out, and each is loaded through that same
// browser, so relative names resolve as they do for the user. The English guide is reached through
// the link in the Portuguese one and checked in the same way.
class UserGuideTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsSectionMovesToTheTop_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("reordered");
        // The section moves with everything up to the next second-level heading, its blank line
        // included, and lands before the first one; the title stays on top.
        QTest::newRow("from the middle")
            << "# Guia do usuário\n\n## Instalação\napt\n\n## Windows\nzip\n\n## Ler\nx\n"
            << "# Guia do usuário\n\n## Windows\nzip\n\n## Instalação\napt\n\n## Ler\nx\n";
        // Moved from the end, the section needs a line break after "zip", or the next heading
        // would run on from it. The result is one character longer than the input.
        QTest::newRow("the last, no final line break")
            << "# Guia do usuário\nIntro.\n## Instalação\napt\n## Windows\nzip"
            << "# Guia do usuário\nIntro.\n## Windows\nzip\n## Instalação\napt\n";
        QTest::newRow("already first") << "# G\n## Windows\nzip\n## Ler\nx\n"
                                       << "# G\n## Windows\nzip\n## Ler\nx\n";
        QTest::newRow("the only one") << "# G\n## Windows\nzip\n"
                                      << "# G\n## Windows\nzip\n";
        // Only a second-level heading that reads exactly "Windows" counts. Neither "## Windows 11"
        // nor "### Windows" does, and the text comes back unchanged.
        QTest::newRow("none") << "# G\n## Ler\nx\n## Windows 11\ny\n### Windows\nz\n"
                              << "# G\n## Ler\nx\n## Windows 11\ny\n### Windows\nz\n";
    }

    void windowsSectionMovesToTheTop()
    {
        QFETCH(QString, guide);
        QFETCH(QString, reordered);
        QCOMPARE(windowsSectionFirst(guide), reordered);
    }

    // The built-in guide as the Windows build shows it: Windows first, nothing lost.
    void builtInGuideOpensAtWindows()
    {
        QFile file(QStringLiteral(":/guide/guia.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(file.readAll());
        const QString reordered = windowsSectionFirst(guide);
        // The first second-level heading of all must be the Windows one.
        QCOMPARE(reordered.indexOf(QStringLiteral("\n## ")),
                 reordered.indexOf(QStringLiteral("\n## Windows\n")));
        // Equal sizes show that text was moved and not dropped. This holds as long as the guide's
        // Windows section already ends in a line break, as none has to be added then.
        QCOMPARE(reordered.size(), guide.size());
        QVERIFY(reordered.indexOf(QStringLiteral("## Windows\n")) <
                reordered.indexOf(QStringLiteral("## Instalação\n")));
    }

    // Every picture the window shows is built in, and so is the English guide its first lines
    // link to, which opens in the same window with its own links resolved.
    void showsThePortugueseGuideWithEveryPictureAndLink()
    {
        UserGuideWindow window;
        auto* browser = window.findChild<QTextBrowser*>();
        QVERIFY(browser);
        const QString text = browser->document()->toPlainText();
        // Plain text has no Markdown signs, so the heading is compared without its "# ".
        QVERIFY(text.startsWith(QStringLiteral("Guia do usuário")));
        QVERIFY(text.contains(QStringLiteral("Conectar")));
        QVERIFY(!text.contains(QStringLiteral("Installing")));

        const Targets portuguese = targets(browser->document());
        QVERIFY(portuguese.pictures.size() >= 4);
        QVERIFY(portuguese.links.contains(QStringLiteral("guide.md")));
        expectBuiltIn(browser, portuguese);

        browser->setSource(QUrl(QStringLiteral("guide.md")));
        QVERIFY(browser->document()->toPlainText().startsWith(QStringLiteral("User guide")));
        // Collected again, because the browser now holds another document, and loaded relative to
        // that page.
        expectBuiltIn(browser, targets(browser->document()));
    }

private:
    // Picture names and link addresses as the guide writes them, in document order, with repeats
    // kept.
    struct Targets {
        QStringList pictures;
        QStringList links;
    };

    static Targets targets(const QTextDocument* document)
    {
        Targets found;
        // A block is a paragraph or heading, and a fragment is a run of text in one format. A
        // picture is a fragment of its own, so looking at each fragment's format finds them all.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // Asked first, so a picture that is also a link is listed as a picture only.
                if (format.isImageFormat())
                    found.pictures << format.toImageFormat().name();
                else if (format.isAnchor())
                    found.links << format.anchorHref();
            }
        }
        return found;
    }

    // Links to the guides' own files, with or without a section, must load from the program.
    static void expectBuiltIn(QTextBrowser* browser, const Targets& targets)
    {
        for (const QString& picture : targets.pictures) {
            // A resource that cannot be found comes back as an invalid QVariant.
            const QVariant image =
                browser->loadResource(QTextDocument::ImageResource, QUrl(picture));
            QVERIFY2(image.isValid(), qPrintable(picture));
        }
        for (const QString& link : targets.links) {
            const QUrl url(link);
            // Passes over full web addresses, and links such as "#ler" that stay within the page
            // and have an empty path.
            if (!url.isRelative() || url.path().isEmpty())
                continue;
            // The section is cut off before loading, as it is no part of the file's name:
            // "guide.md#x" loads "guide.md".
            const QVariant page = browser->loadResource(QTextDocument::MarkdownResource,
                                                        url.adjusted(QUrl::RemoveFragment));
            QVERIFY2(page.isValid(), qPrintable(link));
        }
    }
};

int main(int argc, char** argv)
{
    return runShellTest<UserGuideTest>(argc, argv);
}

#include "tst_user_guide.moc"
