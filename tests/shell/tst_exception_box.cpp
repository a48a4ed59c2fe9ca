/*
 * Follows an exception from where it is thrown to the box the user sees. Its message is taken from
 * the exception being handled, completed with a full stop where one is due, and shown in a
 * critical, application-modal box. The last test throws from an event handler and checks that the
 * box comes later, from the event loop. BoxDriver records the boxes shown, so it is created before
 * anything that may open one.
 */
#include "ConversionError.h"
#include "ExceptionBox.h"
#include "ShellTest.h"

#include <QUnhandledException>

#include <exception>
#include <stdexcept>

namespace {

// Throws from QObject::event, past the application's handler boundaries.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override
    {
        // Just the event sent by the test throws; others get QObject's normal handling.
        if (event->type() == QEvent::User)
            throw std::runtime_error("Evento perdido");
        return QObject::event(event);
    }
};

} // namespace

class ExceptionBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows enclose the full stop (0x2E) in character order. Last characters after it get a
    // stop, from the slash (0x2F) to digits and letters, accented ones included. The stop itself
    // and those before it, such as the hyphen (0x2D), the comma (0x2C) and the blank (0x20), leave
    // the message as it is. An empty message stays empty.
    void fullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        QTest::newRow("letter") << "Erro"
                                << "Erro.";
        QTest::newRow("digit") << "x1"
                               << "x1.";
        QTest::newRow("accented letter") << "Falha na Comunicação"
                                         << "Falha na Comunicação.";
        QTest::newRow("slash, right after the stop") << "a/"
                                                     << "a/.";
        QTest::newRow("exclamation mark") << "Erro!"
                                          << "Erro!";
        QTest::newRow("blank") << "Erro "
                               << "Erro ";
        QTest::newRow("comma") << "Erro,"
                               << "Erro,";
        QTest::newRow("hyphen, right before the stop") << "Erro-"
                                                       << "Erro-";
        QTest::newRow("full stop") << "Erro."
                                   << "Erro.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(shell::exceptionBoxText(message), shown);
    }

    void messageOfException_data()
    {
        QTest::addColumn<std::exception_ptr>("exception");
        QTest::addColumn<QString>("message");

        QTest::newRow("std::exception")
            << std::make_exception_ptr(std::runtime_error("Falha na Comunicação"))
            << "Falha na Comunicação";
        QTest::newRow("conversion error")
            << std::make_exception_ptr(shell::ConversionError("'abc' não é um número"))
            << "'abc' não é um número";
        // An int carries no text, so the message is empty rather than an error of its own.
        QTest::newRow("any other type") << std::make_exception_ptr(42) << "";
        // As a future of work beside the GUI thread hands it on.
        QTest::newRow("thrown beside the GUI thread")
            << std::make_exception_ptr(QUnhandledException(
                   std::make_exception_ptr(std::runtime_error("Falha ao listar as portas"))))
            << "Falha ao listar as portas";
    }

    void messageOfException()
    {
        QFETCH(std::exception_ptr, exception);
        QFETCH(QString, message);
        try {
            // currentExceptionMessage takes no argument and reads the exception being handled, so
            // it has to be called inside the catch block. Rethrowing the stored pointer makes it
            // the current one.
            std::rethrow_exception(exception);
        } catch (...) {
            QCOMPARE(shell::currentExceptionMessage(), message);
        }
    }

    void conversionErrorKeepsItsMessage()
    {
        QCOMPARE(shell::ConversionError("'1,5' não é um inteiro").message(),
                 "'1,5' não é um inteiro");
    }

    void boxLooksLikeTheApplicationsErrorBox()
    {
        BoxDriver driver;
        shell::showExceptionBox("Erro");

        // QCOMPARE returns on a mismatch, so front() is not reached with an empty list.
        QCOMPARE(driver.seen.size(), 1);
        const SeenBox& box = driver.seen.front();
        QCOMPARE(box.text, "Erro.");
        QCOMPARE(box.caption, "Zelvo Programável");
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.buttonTexts, QStringList{"OK"});
    }

    // The backstop shows the box from the event loop, not inside the delivery that failed.
    void exceptionEscapingAnEventIsShownLater()
    {
        BoxDriver driver;
        ThrowingObject object;
        QEvent event(QEvent::User);
        // sendEvent delivers at once, so the exception is thrown during this call. It must be
        // caught on the way, or it would leave the test function.
        QCoreApplication::sendEvent(&object, &event);
        QVERIFY(driver.seen.isEmpty());

        // Runs the event loop until the box has been recorded, or fails after a timeout.
        QTRY_COMPARE(driver.seen.size(), 1);
        QCOMPARE(driver.seen.front().text, "Evento perdido.");
        QCOMPARE(driver.seen.front().caption, "Zelvo Programável");
        QCOMPARE(driver.seen.front().icon, QMessageBox::Critical);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ExceptionBoxTest>(argc, argv);
}

#include "tst_exception_box.moc"
