/*
 * Checks handlers attached through shell::connectHandler, shell::connectClick and
 * shell::makeTimer: what follows when one throws, when a check box changes, and while a message
 * box is open. Apart from the check of a new timer's properties, a test attaches a handler,
 * triggers it and compares what it recorded, in places also with what a BoxDriver saw. Where a box
 * is expected the driver must exist before the trigger, because the modal box holds up the call
 * until something answers it.
 */
#include "CheckBoxClick.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "ShellTest.h"
#include "Timer.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QPushButton>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class FailingForm : public QObject {
public:
    int clicks = 0;

    void lerClick()
    {
        ++clicks;
        throw std::runtime_error("Falha no clique");
    }
};

} // namespace

class HandlersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exceptionFromClickIsShownAndAppGoesOn()
    {
        QPushButton button;
        FailingForm form;
        shell::connectHandler(&button, &QPushButton::clicked, &form, &FailingForm::lerClick);
        BoxDriver driver;

        button.click();
        QCOMPARE(form.clicks, 1);
        QCOMPARE(driver.seen.size(), 1);
        // The exception was thrown without a full stop; the box shows its text with one added.
        QCOMPARE(driver.seen.front().text, "Falha no clique.");
        QCOMPARE(driver.seen.front().caption, "Zelvo Programável");
        QCOMPARE(driver.seen.front().icon, QMessageBox::Critical);

        // The second click proves that the connection outlives an exception: the count reaches 2
        // and another box appears.
        button.click();
        QCOMPARE(form.clicks, 2);
        QCOMPARE(driver.seen.size(), 2);
    }

    void checkBoxClickOnEveryActualChange_data()
    {
        QTest::addColumn<QList<bool>>("setTo");
        QTest::addColumn<QList<bool>>("handlerSaw");

        QTest::newRow("set to its state") << QList<bool>{false} << QList<bool>{};
        QTest::newRow("checked") << QList<bool>{true} << QList<bool>{true};
        QTest::newRow("checked twice") << QList<bool>{true, true} << QList<bool>{true};
        // The box starts unchecked, so the third value repeats the second and is skipped: four
        // sets, three calls.
        QTest::newRow("on, off, off, on")
            << QList<bool>{true, false, false, true} << QList<bool>{true, false, true};
    }

    void checkBoxClickOnEveryActualChange()
    {
        QFETCH(QList<bool>, setTo);
        QFETCH(QList<bool>, handlerSaw);

        QCheckBox box;
        QList<bool> saw;
        // The handler reads the box itself, so the list also shows that the new state is already
        // in place when it runs.
        shell::connectClick(&box, &box, [&] { saw << box.isChecked(); });
        for (bool checked : setTo)
            box.setChecked(checked);
        QCOMPARE(saw, handlerSaw);
    }

    void checkBoxClickByTheUser()
    {
        QCheckBox box("Lambda Lenta");
        int clicks = 0;
        shell::connectClick(&box, &box, [&] { ++clicks; });
        QTest::keyClick(&box, Qt::Key_Space);
        QVERIFY(box.isChecked());
        QCOMPARE(clicks, 1);
    }

    void timerIsPreciseStoppedAndRepeating()
    {
        QObject owner;
        QTimer* timer = shell::makeTimer(&owner, [] {});
        QCOMPARE(timer->parent(), &owner);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->interval(), 500);
        QVERIFY(!timer->isActive());
        QVERIFY(!timer->isSingleShot());
    }

    void timerFiresInsideMessageBox()
    {
        QObject owner;
        int ticksInsideBox = 0;
        QTimer* timer = shell::makeTimer(
            &owner,
            [&] {
                // Ticks before the box opens do not count, only those that arrive while it is the
                // active modal widget.
                if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    ++ticksInsideBox;
            },
            20ms);
        const QDeadlineTimer deadline(5s);
        // The box stays open until three ticks have come. The deadline closes it after 5 s
        // regardless, so a timer that stalls fails the last check instead of hanging the test.
        BoxDriver driver([&](QMessageBox* box) {
            if (ticksInsideBox >= 3 || deadline.hasExpired())
                box->button(QMessageBox::Ok)->click();
        });

        timer->start();
        shell::showMessage("Falha na Comunicação", "Falha");
        QVERIFY(ticksInsideBox >= 3);
    }

    void exceptionFromTimerTickIsShownAndTimerGoesOn()
    {
        QObject owner;
        int ticks = 0;
        QTimer* timer = shell::makeTimer(
            &owner,
            [&] {
                // Only the first tick throws, so reaching 3 needs a timer that survived it, and
                // exactly one box is expected.
                if (++ticks == 1)
                    throw std::out_of_range("Leitura fora da faixa");
            },
            20ms);
        BoxDriver driver;

        timer->start();
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(driver.seen.size(), 1);
        QCOMPARE(driver.seen.front().text, "Leitura fora da faixa.");
        QCOMPARE(driver.seen.front().icon, QMessageBox::Critical);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<HandlersTest>(argc, argv);
}

#include "tst_handlers.moc"
