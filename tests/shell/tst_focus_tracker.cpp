/*
 * Checks the entry and exit handlers that a FocusTracker calls as the focus moves between the
 * fields of a form. The handlers write to a log, and its order is what most tests compare: the
 * exit handler of the old field ends before the entry handler of the new one starts. Leaving the
 * window and returning to the same field must add nothing to the log. A test starts once the form
 * is active and its first field has been entered.
 */
#include "ConversionError.h"
#include "FocusTracker.h"
#include "MessageBox.h"
#include "ShellTest.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// Three fields a, b, c whose entry and exit handlers write to a log; a's exit handler also
// runs whatever the test puts into aExit, the way a validating handler would.
class Form : public QWidget {
public:
    Form() : tracker(this)
    {
        auto* layout = new QVBoxLayout(this);
        // The handlers keep the pointer name after the loop ends. It points to a string literal,
        // which lives as long as the program.
        for (const char* name : {"a", "b", "c"}) {
            auto* field = new QLineEdit(QString::fromLatin1(name).repeated(3), this);
            field->setObjectName(name);
            layout->addWidget(field);
            tracker.onEnter(field, [this, name] { log << QStringLiteral("enter %1").arg(name); });
            tracker.onExit(field, [this, field, name] {
                // Logged before aExit runs, so whatever aExit logs comes after "exit a".
                log << QStringLiteral("exit %1").arg(name);
                if (field == a() && aExit)
                    aExit();
            });
        }
    }

    // Finds the field by the object name set in the constructor; null for any other name.
    QLineEdit* field(const char* name) const { return findChild<QLineEdit*>(name); }
    QLineEdit* a() const { return field("a"); }
    QLineEdit* b() const { return field("b"); }
    QLineEdit* c() const { return field("c"); }

    shell::FocusTracker tracker;
    QStringList log;
    // Empty unless a test sets it, hence the check before the call.
    std::function<void()> aExit;
};

enum class Move { TabKey, MouseClick, Program };
enum class Away { OtherWindow, OtherApplication, MessageBox };

} // namespace

class FocusTrackerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form> form;

    // Both conditions are needed, and activation may arrive late from the window system, so the
    // tests poll this with QTRY_VERIFY.
    bool formActiveWithFocusOn(QWidget* field) const
    {
        return QApplication::activeWindow() == form.get() && QApplication::focusWidget() == field;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the log starts empty with
    // a new form. Without an active window the fields would get no focus events.
    void init()
    {
        form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() { form.reset(); }

    void firstFieldEnteredWhenShown()
    {
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        QCOMPARE(form->log, QStringList{"enter a"});
    }

    void exitEndsBeforeNextEntry_data()
    {
        QTest::addColumn<Move>("move");
        QTest::addColumn<QStringList>("log");

        // Tab goes to the next field, b. The click and the program go straight to c, and b must
        // not appear in their logs.
        QTest::newRow("tab key") << Move::TabKey << QStringList{"enter a", "exit a", "enter b"};
        QTest::newRow("mouse click")
            << Move::MouseClick << QStringList{"enter a", "exit a", "enter c"};
        QTest::newRow("program") << Move::Program << QStringList{"enter a", "exit a", "enter c"};
    }

    void exitEndsBeforeNextEntry()
    {
        QFETCH(Move, move);
        QFETCH(QStringList, log);
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));

        switch (move) {
        case Move::TabKey:
            QTest::keyClick(form->a(), Qt::Key_Tab);
            break;
        case Move::MouseClick:
            QTest::mouseClick(form->c(), Qt::LeftButton);
            break;
        case Move::Program:
            form->c()->setFocus();
            break;
        }
        // Compared without waiting: the handlers must have run by the time the focus change
        // returns.
        QCOMPARE(form->log, log);
    }

    // A focus change made by the exit handler is no event of its own; the entry follows it.
    void entryGoesWhereExitHandlerLeftFocus()
    {
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        // Tab has already chosen b when this handler moves the focus to c. b must be neither
        // entered nor left, and c entered once.
        form->aExit = [this] { form->c()->setFocus(); };

        QTest::keyClick(form->a(), Qt::Key_Tab);

        QCOMPARE(QApplication::focusWidget(), form->c());
        QCOMPARE(form->log, (QStringList{"enter a", "exit a", "enter c"}));
    }

    void boxFromExitHandlerRaisesNothingMore()
    {
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        // Opening the box takes the focus from the form and closing it gives it back, all inside
        // the exit handler. None of that may be logged, and "exit a done" must come before "enter
        // b".
        form->aExit = [this] {
            shell::showMessage("Valor Incorreto!", "Erro!");
            form->a()->setText("aaa");
            form->log << "exit a done";
        };
        BoxDriver driver;

        form->a()->setText("x");
        QTest::keyClick(form->a(), Qt::Key_Tab);

        QTRY_VERIFY(formActiveWithFocusOn(form->b()));
        QCOMPARE(driver.seen.size(), 1);
        QCOMPARE(driver.seen.front().text, "Valor Incorreto!");
        QCOMPARE(form->a()->text(), "aaa");
        QCOMPARE(form->log, (QStringList{"enter a", "exit a", "exit a done", "enter b"}));

        QTest::keyClick(form->b(), Qt::Key_Tab);
        // Skips the four entries checked above. The next move being logged normally shows that the
        // tracker was not left stuck by the box.
        QCOMPARE(form->log.mid(4), (QStringList{"exit b", "enter c"}));
        QCOMPARE(driver.seen.size(), 1);
    }

    void exceptionFromExitHandlerIsShownAndFocusGoesOn()
    {
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        // The exception must not stop the move: the box shows it, b is entered, and a does not get
        // a second exit.
        form->aExit = [] { throw shell::ConversionError("'x' não é um valor inteiro válido"); };
        BoxDriver driver;

        QTest::keyClick(form->a(), Qt::Key_Tab);

        QTRY_VERIFY(formActiveWithFocusOn(form->b()));
        QCOMPARE(driver.seen.size(), 1);
        QCOMPARE(driver.seen.front().text, "'x' não é um valor inteiro válido.");
        QCOMPARE(driver.seen.front().icon, QMessageBox::Critical);
        QCOMPARE(form->log, (QStringList{"enter a", "exit a", "enter b"}));

        QTest::keyClick(form->b(), Qt::Key_Tab);
        // Three entries came before, as the handler threw without logging anything of its own.
        QCOMPARE(form->log.mid(3), (QStringList{"exit b", "enter c"}));
    }

    void goingAwayAndBackRaisesNothing_data()
    {
        QTest::addColumn<Away>("away");

        QTest::newRow("another window") << Away::OtherWindow;
        QTest::newRow("another application") << Away::OtherApplication;
        QTest::newRow("message box") << Away::MessageBox;
    }

    void goingAwayAndBackRaisesNothing()
    {
        QFETCH(Away, away);
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));

        QWidget other;
        auto* otherField = new QLineEdit(&other);
        // A second field gives Tab somewhere to go inside the other window, so the focus really
        // moves there while the form is inactive.
        new QLineEdit(&other);
        switch (away) {
        case Away::OtherWindow:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTest::keyClick(otherField, Qt::Key_Tab);
            other.hide();
            form->activateWindow();
            break;
        case Away::OtherApplication:
            // With no active window no widget has the focus, as when the user switches to another
            // program.
            QApplication::setActiveWindow(nullptr);
            QCOMPARE(QApplication::focusWidget(), nullptr);
            QApplication::setActiveWindow(form.get());
            break;
        // The braces give driver a scope of its own within the switch; it is destroyed before the
        // form is checked.
        case Away::MessageBox: {
            BoxDriver driver;
            shell::showMessage("Falha na Comunicação", "Falha");
            QCOMPARE(driver.seen.size(), 1);
            break;
        }
        }

        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        QCOMPARE(form->log, QStringList{"enter a"});
        // a still counts as entered after the absence, so leaving it now logs one exit and then
        // the entry of b.
        QTest::keyClick(form->a(), Qt::Key_Tab);
        QCOMPARE(form->log, (QStringList{"enter a", "exit a", "enter b"}));
    }

    // Back in the window with the focus on another field than the one left: a plain move.
    void comingBackToAnotherField()
    {
        QTRY_VERIFY(formActiveWithFocusOn(form->a()));
        QApplication::setActiveWindow(nullptr);
        // In an inactive window this only settles which field will get the focus later, so the log
        // must not change yet.
        form->c()->setFocus();
        QCOMPARE(form->log, QStringList{"enter a"});

        QApplication::setActiveWindow(form.get());
        QTRY_VERIFY(formActiveWithFocusOn(form->c()));
        // The exit of a was held back while the window was inactive and is logged on return, still
        // before the entry of c.
        QCOMPARE(form->log, (QStringList{"enter a", "exit a", "enter c"}));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<FocusTrackerTest>(argc, argv);
}

#include "tst_focus_tracker.moc"
