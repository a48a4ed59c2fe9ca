/*
 * Opens real message boxes through shell::showMessage and shell::showDetailedMessage and checks
 * their look, their answers and the window activation afterwards. These calls return only once the
 * box is answered, so a BoxDriver is set up first; it presses a button or runs a callback on the
 * open box. What the box looked like is read from the driver's record or captured inside the
 * callback. All tests run under one style, installed once at the start, that tries to put icons on
 * the buttons.
 */
#include "DrawnText.h"
#include "MessageBox.h"
#include "ShellTest.h"

#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>

using shell::Buttons;

namespace {

// A style that puts icons on standard dialog buttons, as some desktop styles do.
class ButtonIconStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Any icon asked for comes back as a red square, never a null icon, so a button that accepts
    // icons from the style is sure to have one.
    QIcon standardIcon(StandardPixmap, const QStyleOption*, const QWidget*) const override
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
};

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests; QApplication takes ownership of the style, so it is not
    // deleted here.
    void initTestCase() { QApplication::setStyle(new ButtonIconStyle); }

    void showsAndAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("press");
        QTest::addColumn<QStringList>("buttonTexts");

        QTest::newRow("ok") << "Falha na Comunicação"
                            << "Falha" << Buttons::Ok << QMessageBox::Ok << QStringList{"OK"};
        // The trailing spaces in text and caption are part of the check: both strings must reach
        // the box untrimmed.
        QTest::newRow("yes") << "Deseja gravar os valores? "
                             << "Atenção " << Buttons::YesNo << QMessageBox::Yes
                             << QStringList{"&Sim", "&Não"};
        QTest::newRow("no") << "Confirma?"
                            << "Aviso!" << Buttons::YesNo << QMessageBox::No
                            << QStringList{"&Sim", "&Não"};
    }

    void showsAndAnswers()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(Buttons, buttons);
        QFETCH(QMessageBox::StandardButton, press);
        QFETCH(QStringList, buttonTexts);

        BoxDriver driver(BoxDriver::press(press));
        QCOMPARE(shell::showMessage(text, caption, buttons), press);

        QCOMPARE(driver.seen.size(), 1);
        const SeenBox& box = driver.seen.front();
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.buttonTexts, buttonTexts);
        // The installed style asks for button icons, so this holds only if the box itself keeps
        // them off.
        QVERIFY(!box.buttonIcons);
    }

    // A window manager writes the caption in its bold title font, here DejaVu Sans Bold 11 pt,
    // beside close, maximise and minimise buttons of 24 pixels with 8 pixels of padding each,
    // and 8 pixels at either end; a box narrower than that gets its caption cut ("G…ão").
    void captionFitsTheTitleBar_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // The text is kept very short, so that it does not widen the box and hide a caption that
        // is too long for it.
        for (const char* caption : {"Versão", "Gravação", "Programação", "Completada", "Aviso!"})
            QTest::newRow(caption) << QString::fromUtf8(caption) << "2.7";
        QTest::newRow("application") << "Zelvo Programável"
                                     << "Erro.";
    }

    void captionFitsTheTitleBar()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFont titleFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
        // The fixed part is 3 * 32 + 16 = 112 pixels, so a caption 60 pixels wide needs a box of
        // at least 172.
        const int titleBar = QFontMetrics(titleFont).horizontalAdvance(caption) + 3 * (24 + 8) + 16;
        int width = 0;
        // The width has to be taken while the box is open, since the test has no hold on it after
        // showMessage returns.
        BoxDriver driver([&width](QMessageBox* box) {
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        shell::showMessage(text, caption);
        QVERIFY2(width >= titleBar, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleBar)));
    }

    void escapeOnYesNoIsNo()
    {
        // The key goes to the box, not to a button, so No has to come from the box's own choice of
        // escape button.
        BoxDriver driver([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(shell::showMessage("Confirma?", "Aviso!", Buttons::YesNo), QMessageBox::No);
    }

    // Texts and details carry port and file names and what the system tells of them: markup
    // in either is shown as written, and a picture it names is never read.
    void markupIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("text") << "O arquivo \"<b>carro</b>.zelvo\" não é um arquivo JSON válido."
                              << "";
        QTest::newRow("detail") << "Erro ao abrir a Serial"
                                << "A porta <img src=\"/nonexistent.png\"> não existe.";
    }

    void markupIsShownAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QStringList drawn;
        BoxDriver driver([&drawn](QMessageBox* box) {
            // Compares what each label draws, because QLabel::text() returns the markup unchanged
            // even when it is rendered: as rich text the first row would lose its <b> tags. Empty
            // labels are skipped, and the rest must be found with the text before the detail.
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    drawn << drawnText(*label);
            box->button(QMessageBox::Ok)->click();
        });
        if (detail.isEmpty())
            shell::showMessage(text, "Erro!");
        else
            shell::showDetailedMessage(text, detail, "Falha");
        const QStringList written =
            detail.isEmpty() ? QStringList{text} : QStringList{text, detail};
        QCOMPARE(drawn, written);
    }

    void enterPressesTheDefault_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("ok") << Buttons::Ok << QMessageBox::Ok;
        QTest::newRow("yes/no") << Buttons::YesNo << QMessageBox::Yes;
        // Same two buttons as the row above, but Enter must now answer No.
        QTest::newRow("yes/no, no the default") << Buttons::YesNoDefaultNo << QMessageBox::No;
    }

    void enterPressesTheDefault()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QMessageBox::StandardButton, answer);
        BoxDriver driver([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(shell::showMessage("Confirma?", "Aviso", buttons), answer);
    }

    void activeWindowGetsActivationBack()
    {
        QWidget window;
        window.show();
        window.activateWindow();
        // The window must really be active before the box opens, or there would be no activation
        // to give back.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        BoxDriver driver;
        shell::showMessage("Falha na Comunicação", "Falha");

        QCOMPARE(driver.seen.size(), 1);
        // Activation comes back through the event loop, so this retries instead of comparing once.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<MessageBoxTest>(argc, argv);
}

#include "tst_message_box.moc"
