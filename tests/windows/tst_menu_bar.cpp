// The main window's menu bar and status line: the client area as designed between them, menu
// mnemonics clear of the window's own, the About box, and the status line's log note.

#include "ModalScript.h"
#include "StatusLine.h"
#include "WindowsTest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// Gives the upper-cased character after the first ampersand, so "&Sair" yields S, and a null QChar
// when the text has no ampersand or ends with it.
QChar mnemonicOf(const QString& text)
{
    const qsizetype at = text.indexOf(u'&');
    // Upper case matters because the callers compare letters with QString::contains, which is
    // case-sensitive by default.
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

} // namespace

class MenuBarTest : public WindowsTest {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function, so text or state one test leaves in
    // the windows does not reach the next.
    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    void clientAreaKeepsItsSizeBetweenTheBars()
    {
        MainWindow& window = mainWindow();
        // The bars' heights depend on the style and font, so they are measured here; only the
        // client area has fixed numbers.
        const int bars = window.menuBar()->height() + window.statusBar()->height();
        QVERIFY(window.menuBar()->height() > 0 && window.statusBar()->height() > 0);
        QCOMPARE(main().client->size(), QSize(794, 576));
        QCOMPARE(main().client->y(), window.menuBar()->height());
        QCOMPARE(window.size(), QSize(794, 576 + bars));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    void menuMnemonicsLeaveTheWindowsOwn()
    {
        QString window;
        for (const QToolButton* button :
             {main().config, main().prog, main().ler, main().gravar, main().sair})
            window += mnemonicOf(button->text());
        // The letters stand in the order of the button list above. A button without a mnemonic
        // would add a null character and fail the comparison.
        QCOMPARE(window, QStringLiteral("CPLGS"));
        QString menus;
        for (const QAction* menu : mainWindow().menuBar()->actions()) {
            const QChar letter = mnemonicOf(menu->text());
            // Buttons and menus share the Alt key within one window, so a letter used twice would
            // be ambiguous. Each menu is checked against the buttons here, then against the menus
            // before it.
            QVERIFY2(!letter.isNull() && !window.contains(letter), qPrintable(menu->text()));
            QVERIFY2(!menus.contains(letter), qPrintable(menu->text()));
            menus += letter;
        }
        // Exibir holds the chart alone, and goes with it.
        QCOMPARE(menus, QStringLiteral("AXJ"));
        QCOMPARE(mainWindow().menu().file->actions().last(), mainWindow().menu().quit);
    }

    void aboutNamesToolVersionAndLicence()
    {
        BoxDriver boxes;
        mainWindow().menu().about->trigger();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Sobre"));
        QVERIFY(boxes.seen[0].text.startsWith(QStringLiteral("Dorvane - Zelvo Programável v 2.2")));
        QVERIFY(boxes.seen[0].text.contains(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(!boxes.seen[0].text.contains(QStringLiteral("não traz o gráfico")));
        // Where this platform keeps the other licences.
        QVERIFY(boxes.seen[0].text.endsWith(QStringLiteral("/usr/share/doc/zelvo/copyright.")));
    }

    void sairClosesTheWindow()
    {
        // Visibility is checked as soon as trigger() returns, so the closing may not be left to a
        // later event.
        mainWindow().menu().quit->trigger();
        QVERIFY(!mainWindow().isVisible());
    }

    void statusLineShowsTheLogNoteInItsOwnArea()
    {
        StatusLine& line = mainWindow().statusLine();
        line.showMessage(QStringLiteral("outra nota"));
        // The note must not go through showMessage(), which would replace the message already
        // there; clearing the note must leave that message alone too.
        line.setLogNote(QStringLiteral("Registro: a.csv · 3 linhas"));
        QCOMPARE(line.logNote(), QStringLiteral("Registro: a.csv · 3 linhas"));
        QCOMPARE(line.currentMessage(), QStringLiteral("outra nota"));
        line.setLogNote({});
        QCOMPARE(line.currentMessage(), QStringLiteral("outra nota"));
    }

    // The window has a fixed width: notes too long together are cut short, never drawn over
    // one another or past the window's edge.
    void statusLineNotesStayApartWhenTooLongTogether()
    {
        StatusLine& line = mainWindow().statusLine();
        const QString longName(60, QLatin1Char('x'));
        line.setActivity(QStringLiteral("Gravando…"));
        line.setConnection("ttyUSB0 · versão 2.7");
        line.setState(QStringLiteral("Conectado"));
        line.setLastRead(QStringLiteral("valores do módulo anterior"));
        line.setBackupNote("Backup: " + longName + ".zelvo");
        line.setLogNote("Registro: " + longName + ".csv · 1234 linhas");
        // Changed label texts only post layout requests. Without delivering them here, the
        // geometries read below could still be the old ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QList<QLabel*> labels = line.findChildren<QLabel*>();
        QList<QRect> areas;
        for (const QLabel* area : labels)
            if (area->isVisible())
                areas << area->geometry();
        // One visible label for each of the six notes set above, so a note dropped for lack of
        // room fails here.
        QCOMPARE(areas.size(), 6);
        for (qsizetype i = 0; i < areas.size(); ++i) {
            // Two opposite corners inside the window put the whole rectangle inside. bottomRight()
            // is the last pixel within the area, so a label may end exactly at the edge.
            QVERIFY(mainWindow().rect().contains(line.mapTo(&mainWindow(), areas[i].topLeft())));
            QVERIFY(
                mainWindow().rect().contains(line.mapTo(&mainWindow(), areas[i].bottomRight())));
            // Starting at i + 1 compares each pair once, 15 pairs for six areas. Areas that merely
            // touch do not intersect.
            for (qsizetype j = i + 1; j < areas.size(); ++j)
                QVERIFY(!areas[i].intersects(areas[j]));
        }
        // The cut backup note must still be readable in full, as the tooltip of one of the labels.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel* area) {
            return area->toolTip() == "Backup: " + longName + ".zelvo";
        }));
        // The file names give way; the short notes are shown whole.
        for (const QLabel* area : labels)
            if (area->isVisible() && !area->text().contains(longName))
                QVERIFY2(area->width() >= area->sizeHint().width(), qPrintable(area->text()));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<MenuBarTest>(argc, argv);
}

#include "tst_menu_bar.moc"
