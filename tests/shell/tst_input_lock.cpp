// Input locks that overlap, as an operation taken over by the next one makes them: what one
// lock takes stays taken until the last lock holding it ends, and is then given back as the
// first lock found it.

#include "InputLock.h"
#include "ShellTest.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

std::unique_ptr<shell::InputLock> lock(QWidget& area, std::initializer_list<QAction*> actions)
{
    return std::make_unique<shell::InputLock>(area, actions);
}

bool busyCursor(const QWidget& area)
{
    return area.cursor().shape() == Qt::BusyCursor;
}

} // namespace

class InputLockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two locks on one area: shared is held by both, firstOnly by the first alone.
    void overlappingLocksGiveBackAtTheLastEnd_data()
    {
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("firstEndsFirst");
        for (const bool enabledBefore : {true, false})
            for (const bool firstEndsFirst : {true, false})
                QTest::addRow("actions %s, the %s lock ends first",
                              enabledBefore ? "enabled" : "disabled",
                              firstEndsFirst ? "first" : "second")
                    << enabledBefore << firstEndsFirst;
    }

    void overlappingLocksGiveBackAtTheLastEnd()
    {
        QFETCH(bool, enabledBefore);
        QFETCH(bool, firstEndsFirst);
        QWidget area;
        auto* field = new QLineEdit(&area);
        (new QVBoxLayout(&area))->addWidget(field);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        field->setFocus();
        QAction shared;
        QAction firstOnly;
        shared.setEnabled(enabledBefore);
        firstOnly.setEnabled(enabledBefore);

        std::unique_ptr<shell::InputLock> first = lock(area, {&shared, &firstOnly});
        std::unique_ptr<shell::InputLock> second = lock(area, {&shared});
        (firstEndsFirst ? first : second).reset();

        QVERIFY(!shared.isEnabled());
        QCOMPARE(firstOnly.isEnabled(), enabledBefore && firstEndsFirst);
        QVERIFY(busyCursor(area));
        QTest::keyClicks(field, "9");
        QCOMPARE(field->text(), QString());

        first.reset();
        second.reset();
        QCOMPARE(shared.isEnabled(), enabledBefore);
        QCOMPARE(firstOnly.isEnabled(), enabledBefore);
        QVERIFY(!busyCursor(area));
        QTest::keyClicks(field, "9");
        QCOMPARE(field->text(), QStringLiteral("9"));
    }

    // What a lock held may go first: the window closed under a running operation.
    void endsAfterWhatItHeldHasGone()
    {
        auto area = std::make_unique<QWidget>();
        auto action = std::make_unique<QAction>();
        const std::unique_ptr<shell::InputLock> outer = lock(*area, {action.get()});
        std::unique_ptr<shell::InputLock> inner = lock(*area, {action.get()});
        action.reset();
        area.reset();
        inner.reset();
    }
};

int main(int argc, char** argv)
{
    return runShellTest<InputLockTest>(argc, argv);
}

#include "tst_input_lock.moc"
