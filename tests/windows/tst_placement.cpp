// The windows and the message boxes over them on small and scaled screens. Each run of this test
// has one screen (CMakeLists.txt) and finds what to expect by the screen's size in Qt's logical
// pixels: 1280 x 1024 at scale 1 and 1.5, 2560 x 1440 at scale 2, and a 1024 x 600 netbook whose
// window manager frames a window only once it shows.

#include "ModalScript.h"
#include "WindowsTest.h"

#include <QScreen>

namespace {

struct ScreenCase {
    QSize logical;
    QPoint main;
    QPoint port;
    QPoint programming;
    QPoint progress;
};

// Where each window's frame goes, designed (274, 50), (514, 281), (411, 169) and (463, 225).
// Frames are 2 device pixels wide, 1 logical pixel at scale 1.5; on the netbook the tool assumes
// 4, with a 32-pixel title bar.
const ScreenCase Screens[] = {
    {{1280, 1024}, {274, 50}, {514, 281}, {411, 169}, {463, 225}},
    {{853, 683}, {57, 50}, {514, 281}, {375, 169}, {369, 225}},
    {{1280, 720}, {274, 50}, {514, 281}, {411, 169}, {463, 225}},
    {{1024, 600}, {222, 0}, {514, 281}, {411, 169}, {463, 225}},
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

const ScreenCase* thisScreen()
{
    for (const ScreenCase& screen : Screens)
        if (screen.logical == available().size())
            return &screen;
    return nullptr;
}

QRect globalRect(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

} // namespace

class PlacementTest : public WindowsTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(thisScreen(), qPrintable(QStringLiteral("no expectations for a %1 x %2 screen")
                                              .arg(available().width())
                                              .arg(available().height())));
    }

    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    void windowsArePlaced_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window : {"main", "port", "programming", "progress"})
            QTest::newRow(window) << window;
    }

    void windowsArePlaced()
    {
        QFETCH(QString, window);
        const ScreenCase& screen = *thisScreen();
        const std::map<QString, std::pair<QWidget*, QPoint>> windows = {
            {"main", {&mainWindow(), screen.main}},
            {"port", {&portWindow(), screen.port}},
            {"programming", {&programmingDialog(), screen.programming}},
            {"progress", {&progressWindow(), screen.progress}}};
        const auto [shown, expected] = windows.at(window);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->pos(), expected);
        QCOMPARE(shown->size(), shown->minimumSize()); // placed, never shrunk
        const QRect frame = shown->frameGeometry();
        if (frame.height() <= available().height()) {
            QVERIFY(available().contains(globalRect(shown)));
        } else { // at the top, across inside
            QCOMPARE(frame.top(), available().top());
            QVERIFY(frame.left() >= available().left() && frame.right() <= available().right());
        }
        if (shown != &mainWindow())
            shown->hide();
    }

    // The client area alone is 576 pixels high: on the netbook the window's frame goes to the top
    // of the screen, its title bar and its operation buttons on the screen.
    void mainWindowsTitleBarAndButtonsShow()
    {
        QVERIFY(available().contains(mainWindow().frameGeometry().topLeft()));
        QVERIFY(available().contains(mainWindow().frameGeometry().topRight()));
        for (QWidget* button : {main().config, main().prog, main().ler, main().gravar, main().sair})
            QVERIFY2(available().contains(globalRect(button)), qPrintable(button->objectName()));
    }

    void messageBoxesShowWhole()
    {
        QList<QRect> boxes;
        BoxDriver driver([&boxes](QMessageBox* box) {
            boxes << box->frameGeometry();
            box->button(QMessageBox::Ok)->click();
        });
        windows->connectTo(windows->port());
        windows->connectTo(QStringLiteral("ttyNOSUCHPORT"));
        QCOMPARE(boxes.size(), 3);
        for (const QRect& box : std::as_const(boxes))
            QVERIFY2(available().contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(box.x())
                                                               .arg(box.y())
                                                               .arg(box.width())
                                                               .arg(box.height())));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<PlacementTest>(argc, argv);
}

#include "tst_placement.moc"
