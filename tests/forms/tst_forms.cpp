// The four windows as their .ui files build them, with no program logic behind them: frames,
// geometry, start state, tab order, fonts, colours, lights, pictures, and that every text fits.
#include "BareForms.h"
#include "StatusLight.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The fonts a request for Arial may resolve to. The checks look up QFontInfo's family here, which
// is the font really in use, so a system that substitutes Liberation Sans for Arial passes while
// any other substitute is reported.
const QStringList arialFamilies = {"Arial", "Liberation Sans"};
const QStringList tahomaFamilies = {"Tahoma", "DejaVu Sans"};

// Decides which widgets the sweeps judge. Qt builds helpers inside its own widgets, such as the
// line edit within an editable combo box. Those have no name or one starting with "qt_", and no
// rule about fonts, names or tab order applies to them. A widget named "client" is left out too,
// so nothing that needs checking may take that name.
bool isControl(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith("qt_") && name != "client";
}

QList<QWidget*> controlsOf(const QWidget* form)
{
    QList<QWidget*> controls;
    // findChildren goes down through every level of nesting, so controls inside group boxes are
    // found along with the direct children. The form itself is not in the result.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (isControl(widget)) {
            widget->ensurePolished(); // hidden ones too, so their style-sheet font is in place
            controls << widget;
        }
    }
    return controls;
}

// The caption or content exactly as stored, with its '&' marks and trailing spaces, which
// startState compares literally. The classes tested here do not derive from one another, so the
// order of the casts has no effect on the result. A widget of any other class gives an empty
// string, which captionsFit takes as nothing to measure.
QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    // The abstract base covers check boxes, radio buttons, push buttons and tool buttons alike.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// The text as drawn: no caption holds a literal ampersand, so every '&' marks an accelerator.
QString shownText(const QWidget* widget)
{
    return textOf(widget).remove('&');
}

// Asks the button's own style where the contents go, using an option filled in by hand because a
// button's initStyleOption is protected. initFrom supplies the rectangle, state and font metrics.
// The text and the default mark have to be added, since a style may let either one affect the
// layout.
QRect buttonTextArea(QAbstractButton* button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return button->style()->subElementRect(contents, &option, button);
}

// Where a control draws its text, as its style lays it out; null for controls without text.
QRect textArea(QWidget* widget)
{
    // Everything below is in the widget's own coordinates, and captionsFit uses just the size of
    // the result. A new kind of control with a caption needs a branch here, or it falls through to
    // the null rectangle at the end and goes unmeasured.
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->contentsRect();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // This rebuilds the option a framed line edit makes for itself: its rectangle, the style's
        // frame width and the sunken state. For an 81 by 26 edit and a style that insets by a
        // frame of 2, the contents are 77 by 22, and the margins taken off below leave 73 by 20
        // for the text.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        option.state |= QStyle::State_Sunken;
        // A line edit keeps 2 pixels free beside its text and 1 above and below.
        return style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
            .adjusted(2, 1, -2, -1);
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return buttonTextArea(check, QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        return buttonTextArea(radio, QStyle::SE_RadioButtonContents);
    if (auto* push = qobject_cast<QPushButton*>(widget))
        return buttonTextArea(push, QStyle::SE_PushButtonContents);
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        // Text under the icon: the button less its frame, below the icon and the 4 pixels
        // the style leaves under it.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        // With a frame of 2 and an icon 32 high, an 89 by 81 button gives its text a top of 2 + 32
        // + 4 = 38, leaving an area 85 wide and 81 - 38 - 2 = 41 high.
        return tool->rect().adjusted(frame, frame + tool->iconSize().height() + 4, -frame, -frame);
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = group->alignment();
        // Styles size the label rectangle to the title itself, so comparing the title with that
        // width would prove nothing. Only its position and height are kept, and the width is
        // worked out from the box: a title starting at 8 in a box 249 wide may take 249 - 2 * 8 =
        // 233 pixels.
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The title may run to the right edge less the margin it keeps on the left.
        return {title.left(), title.top(), group->width() - 2 * title.left(), title.height()};
    }
    // A combo box ends up here, for instance. The null rectangle tells captionsFit to pass over
    // the control.
    return {};
}

// One data row per window, for the checks that sweep every control of a window.
void addFormRows()
{
    // Meant to be called from a _data function, as Qt Test accepts columns and rows only while it
    // collects data. The rows follow bareFormNames(), so a window added to that list is swept by
    // each test that uses this helper.
    QTest::addColumn<QString>("form");
    for (const QString& name : bareFormNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Without CustomizeWindowHint the window gets the platform's usual title bar, close box included,
// whatever the other hints say. With it, the title bar has just the buttons that are asked for, so
// the close box is there only if its own hint is set too. ProgressWindow is the one window
// expected to have none.
bool hasCloseBox(Qt::WindowFlags flags)
{
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

// grab() paints the widget afresh into a pixmap, so a change of state shows at once, with no need
// to run the event loop. The point counts pixels of that image, which match the widget's
// coordinates at a device pixel ratio of 1.
QColor pixelAt(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

// WCAG's relative luminance and contrast ratio.
double luminance(QColor colour)
{
    // Turns an sRGB channel from 0 to 1 into linear light, with a straight segment near black and
    // a power curve above it. The weights below add up to 1, so white has luminance 1, black 0 and
    // pure red 0.2126.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Taking the larger luminance as the numerator makes the order of the arguments irrelevant. The
// result runs from 1 for equal luminances to 1.05 / 0.05 = 21 for black against white.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Grey means equal red, green and blue. Fully transparent pixels are passed over because their
// colour is never seen. An empty or wholly transparent image therefore counts as grey, so a caller
// that needs a real picture must make sure of that separately.
bool isGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && (c.red() != c.green() || c.green() != c.blue()))
                return false;
        }
    }
    return true;
}

} // namespace

// The windows are built once and shared by all the tests, which Qt Test runs in the order they are
// declared. A test that alters a control must put it back, as lights does, or later tests see the
// change. The map owns the windows, and they are destroyed with this object while the application
// still exists.
class FormsTest : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<QWidget>> forms_;

    // at() throws for a name that was not built, so a misspelt window in a data row does not
    // quietly add an empty entry to the map, as operator[] would.
    QWidget* form(const QString& name) const { return forms_.at(name).get(); }
    QWidget* find(const QString& formName, const QString& object) const
    {
        // Object names repeat between windows: atual_temp, for one, is in both MainWindow and
        // ProgressWindow, so the search starts from one window. It returns null when nothing has
        // that name, and callers check this before they use the result.
        return form(formName)->findChild<QWidget*>(object);
    }

private Q_SLOTS:
    // Qt Test runs this slot before the others and skips the rest if it fails, so they can count
    // on every window being there. The windows are really shown and waited for, since position,
    // focus and activation mean little for a window that was never on screen.
    void initTestCase()
    {
        for (const QString& name : bareFormNames()) {
            forms_[name] = createBareForm(name);
            QVERIFY(forms_[name]);
            forms_[name]->show();
            QVERIFY(QTest::qWaitForWindowExposed(forms_[name].get()));
        }
    }

    void windowFrame_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("closeBox");
        // Titles are compared to the letter, so the trailing spaces in two of the rows are part of
        // the expected text. The sizes are those of the client area, without the window's frame.
        QTest::newRow("MainWindow")
            << "MainWindow"
            << "QMainWindow"
            << "Dorvane - Zelvo Programável v 2.2" << QSize(794, 576) << QPoint(274, 50) << true;
        QTest::newRow("PortWindow")
            << "PortWindow"
            << "QDialog"
            << "Configuração Porta Serial" << QSize(286, 136) << QPoint(514, 281) << true;
        QTest::newRow("ProgrammingDialog")
            << "ProgrammingDialog"
            << "QDialog"
            << "Programação do Aparelho Zelvo " << QSize(476, 228) << QPoint(411, 169) << true;
        QTest::newRow("ProgressWindow")
            << "ProgressWindow"
            << "QDialog"
            << "Programação do Zelvo " << QSize(482, 225) << QPoint(463, 225) << false;
    }

    void windowFrame()
    {
        QFETCH(QString, form);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        QFETCH(QPoint, position);
        QFETCH(bool, closeBox);
        // The fetched local called form hides the method of the same name, hence the explicit
        // this-> here and in the other tests that fetch a form.
        QWidget* window = this->form(form);
        QCOMPARE(window->objectName(), form);
        QCOMPARE(QString(window->metaObject()->className()), kind);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), client);
        // A minimum and a maximum both equal to the size make the window impossible to resize. The
        // controls have set positions, so nothing would move to fill a larger window.
        QCOMPARE(window->minimumSize(), client);
        QCOMPARE(window->maximumSize(), client);
        // pos() is the corner of the window including any frame, whereas size() leaves the frame
        // out. The comparison relies on the platform putting windows where they ask to be.
        QCOMPARE(window->pos(), position);
        QCOMPARE(hasCloseBox(window->windowFlags()), closeBox);
    }

    void mainWindowIcon()
    {
        const QIcon icon = form("MainWindow")->windowIcon();
        // Icons cannot be compared directly, so both are drawn at 32 pixels and their images
        // compared. Two empty images would be equal, which is why the icon is first checked to be
        // there at all.
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32).toImage(), QIcon(":/icons/zelvo.svg").pixmap(32).toImage());
    }

    void windowFont_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        // A QFont holds its size in one unit and returns -1 for the other. MainWindow's font is
        // thus set as 8 points and PortWindow's as 11 pixels, and a change of unit fails the test
        // even if the text looks the same size.
        QTest::newRow("MainWindow") << "MainWindow" << 8 << -1 << true;
        QTest::newRow("PortWindow") << "PortWindow" << -1 << 11 << false;
    }

    void windowFont()
    {
        QFETCH(QString, form);
        QFETCH(int, pointSize);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const QFont font = this->form(form)->font();
        // QFont::family() merely repeats the name that was asked for, while QFontInfo tells which
        // font the system chose. The sizes and weight below are the requested ones.
        QVERIFY2(tahomaFamilies.contains(QFontInfo(font).family()),
                 qPrintable(QFontInfo(font).family()));
        QCOMPARE(font.pointSize(), pointSize);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic());
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QRect>("rect");
        // addRow builds the tag printf-style, for instance "MainWindow.config", so a failure names
        // the window and the control. Rectangles are x, y, width, height, and x and y count from
        // the control's parent rather than from the window, so a control that moves to another
        // parent needs a new row.
        const auto row = [](const char* form, const char* object, QRect rect) {
            QTest::addRow("%s.%s", form, object) << form << object << rect;
        };
        // The boxes share their edges: 263 + 523, 527 + 259 and 8 + 778 all come to 786, against a
        // window 794 wide. Resizing one box means adjusting its neighbours' rows as well.
        row("MainWindow", "partida_frio", {8, 7, 249, 145});
        row("MainWindow", "aquecimento", {263, 8, 258, 121});
        row("MainWindow", "correcao", {527, 8, 259, 121});
        row("MainWindow", "acel_rapida", {263, 135, 523, 66});
        row("MainWindow", "GroupBox1", {8, 155, 249, 97});
        row("MainWindow", "sonda", {8, 258, 249, 135});
        row("MainWindow", "val_atuais", {263, 207, 523, 186});
        row("MainWindow", "botoes", {8, 399, 778, 170});
        row("MainWindow", "atual_corr", {162, 29, 81, 26});
        row("MainWindow", "atual_temp", {162, 58, 81, 26});
        row("MainWindow", "atual_map", {162, 87, 81, 26});
        row("MainWindow", "atual_lambda", {162, 116, 81, 26});
        row("MainWindow", "atual_rpm", {162, 148, 81, 26});
        row("MainWindow", "atual_inj", {402, 28, 81, 26});
        row("MainWindow", "Label41", {304, 152, 12, 18});
        row("MainWindow", "rpm_cal", {323, 152, 14, 18});
        row("MainWindow", "rpm_cal_button", {351, 150, 82, 25});
        row("MainWindow", "rpm_prg", {355, 74, 14, 14});
        row("MainWindow", "map_prg", {356, 114, 14, 14});
        row("MainWindow", "sync", {451, 154, 14, 14});
        row("MainWindow", "config", {56, 40, 89, 81});
        row("MainWindow", "prog", {201, 40, 89, 81});
        row("MainWindow", "ler", {352, 40, 89, 81});
        row("MainWindow", "gravar", {514, 40, 89, 81});
        row("MainWindow", "sair", {672, 40, 89, 81});
        row("PortWindow", "Label1", {96, 21, 42, 17});
        row("PortWindow", "combo_porta", {96, 40, 97, 25});
        row("PortWindow", "button_OK", {40, 87, 97, 25});
        row("PortWindow", "button_Cancel", {152, 87, 97, 25});
        row("ProgrammingDialog", "prog_type", {8, 8, 265, 169});
        row("ProgrammingDialog", "mix_values", {288, 8, 177, 169});
        row("ProgrammingDialog", "button_OK", {118, 195, 99, 25});
        row("ProgrammingDialog", "button_Cancel", {270, 195, 99, 25});
        row("ProgressWindow", "mensagem", {0, 0, 482, 18});
        row("ProgressWindow", "mensagem2", {0, 18, 482, 23});
        row("ProgressWindow", "mensagem3", {0, 41, 482, 23});
        row("ProgressWindow", "sem_comunicacao", {0, 160, 482, 23});
        // Two labels are a few pixels wider than designed, about the same centre, so that their
        // text fits: Arial's bold italic runs slightly wider here than on the designer's screen.
        row("ProgressWindow", "Label25", {86, 76, 146, 18});
        row("ProgressWindow", "atual_temp", {252, 74, 81, 26});
        row("ProgressWindow", "Label26", {338, 77, 16, 18});
        row("ProgressWindow", "Label27", {144, 106, 83, 18});
        row("ProgressWindow", "atual_map", {252, 103, 81, 26});
        row("ProgressWindow", "Label28", {338, 106, 15, 18});
        row("ProgressWindow", "Label29", {118, 135, 110, 18});
        row("ProgressWindow", "atual_lambda", {252, 132, 81, 26});
        row("ProgressWindow", "Label30", {338, 135, 29, 18});
        row("ProgressWindow", "button_Cancel", {190, 187, 99, 25});
    }

    void geometry()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(QRect, rect);
        QWidget* widget = find(form, object);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), rect);
    }

    void startState_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        // The defaults suit the common case, an enabled and visible control with no tool tip. As
        // they are filled from the left, a hidden control has to spell out the hint and the
        // enabled flag too, as in "", true, false.
        const auto row = [](const char* form, const char* object, const char* text,
                            const char* hint = "", bool enabled = true, bool visible = true) {
            // The text is streamed in as a decoded QString, so accented captions such as "Partida
            // à Frio " compare by character and not by byte.
            QTest::addRow("%s.%s", form, object) << form << object << QString::fromUtf8(text)
                                                 << QString::fromUtf8(hint) << enabled << visible;
        };
        // For MainWindow controls that start disabled. This flag is the only difference from the
        // main helper below.
        const auto greyed = [&](const char* object, const char* text, const char* hint = "") {
            row("MainWindow", object, text, hint, false);
        };
        const auto main = [&](const char* object, const char* text, const char* hint = "") {
            row("MainWindow", object, text, hint);
        };

        main("partida_frio", "Partida à Frio ");
        main("Label5", "Tempo Injec.");
        main("tempo_partida", "1000", "Tempo de Injeção da Partida a Frio");
        main("Label6", "ms ");
        main("Label7", "Temp. Máx.");
        main("temp_max_cold", "20", "Temperatura Max. para entrar Partida");
        main("Label8", "C ");
        main("Label9", "Mist. Inicial ");
        main("porc_mistura", "37", "Porc. mínima para acionar partida à frio");
        main("Label10", "% ");

        main("aquecimento", "");
        main("heat_en", "Aquecimendo do motor", "Injeção extra enquanto o motor está frio");
        // The fields that belong to heat_en start greyed because the box itself starts clear,
        // which checkedAtStart verifies. The groups under acel_rapida_en and sonda_en follow the
        // same pattern, so a box that is to start checked needs its greyed rows changed as well.
        greyed("Label11", "Injeção Extra ");
        greyed("injecao_extra", "10", "Injeção extra enquanto o motor está frio");
        greyed("Label12", "% ");
        greyed("Label13", "Temp. Máx. ");
        greyed("temp_max_extra", "35", "Temperatura máxima para injeção extra");
        greyed("Label14", "C ");

        main("correcao", "Correção ");
        main("Label15", "Correção Máx.");
        main("limite_corr", "50", "Valor máximo que o zelvo pode corrigir");
        main("Label16", "% ");
        main("Label23", "Temperatura Máx.");
        main("temp_corr", "35", "Temperatura minima do motor em que o zelvo começa a corrigir");
        main("Label24", "C ");

        main("acel_rapida", "");
        main("acel_rapida_en", "Aceleração Rápida ", "Injeção Extra para Aceleração Rápida");
        greyed("Label2", "Variação Minima ");
        greyed("var_inicial", "200", "Minimo de variação de aceleração rápida");
        greyed("Label3", "us ");
        greyed("Label1", "Tempo Extra a 20ms ");
        greyed("tempo_extra", "0", "Porc. injetada a mais na aceleração rápida");
        greyed("Label4", "% ");

        main("GroupBox1", "Ajuste do RPM Marcha-Lenta ");
        main("Label39", "RPM Lenta ");
        main("rpm_adj", "600", "Valor Identificado como Marcha-lenta");
        main("Label40", "RPM");
        main("rpmdown", "RPM -");
        main("rpmup", "RPM +");

        main("sonda", "");
        main("sonda_en", "Lambda Lenta",
             "Usado para sondas de 1 fio ou com variação lenta (ex. Honda)");
        greyed("Label18", "Tempo Ajuste ");
        greyed("tempo_ajuste", "50", "Tempo para identificar que a sonda não está variando");
        greyed("Label19", "s ");
        greyed("Label17", "Valor Lambda");
        greyed("valor_lambda", "0", "Valor médio ideal da sonda");
        greyed("Label20", "mV ");
        // A check box that is itself greyed: it belongs to the group that sonda_en heads, and it
        // also starts clear.
        greyed("banda_larga", "WideBand Sensor", "WideBand Sensor Freeze Correction");

        main("val_atuais", "Valores Instantâneos ");
        main("Label21", "Correção Atual");
        main("atual_corr", "0");
        main("Label22", "% ");
        main("Label25", "Temperatura Atual");
        main("atual_temp", "0");
        main("Label26", "C ");
        main("Label27", "MAP Atual ");
        main("atual_map", "0");
        main("Label28", "V ");
        main("Label29", "Lambda Atual ");
        main("atual_lambda", "0");
        main("Label30", "mV ");
        main("Label35", "RPM Atual ");
        main("atual_rpm", "0");
        main("Label36", "RPM");
        main("Label37", "Tempo de Injeç.");
        main("atual_inj", "0");
        main("Label38", "ms");
        main("Label41", "x");
        main("rpm_cal", "1");
        main("rpm_cal_button", "RPM Cal.");
        main("Label34", "Sonda/Lenta Progr.");
        main("Label33", "MAP Progr.");
        main("Label32", "Sinc.");

        main("botoes", "Operação ");
        // Of the five buttons here, config and sair alone can be used at the start. The '&' marks
        // are kept in the expected texts because textOf does not remove them.
        main("config", "&Config.", "COM Config");
        greyed("prog", "&Programar", "Inicia programação do Zelvo");
        greyed("ler", "&Ler ", "Le valores armazenados no Zelvo");
        greyed("gravar", "&Gravar ", "Grava valores da tela na memória do Zelvo");
        main("sair", "&Sair ", "Fecha o Programa");
        main("Label31", "OBS. ALGUNS VALORES PODEM MUDAR APÓS SEREM GRAVADOS DEVIDO A PRECISÃO "
                        "DECIMAL");

        row("PortWindow", "Label1", "Porta ");
        row("PortWindow", "combo_porta", "");
        row("PortWindow", "button_OK", "OK");
        row("PortWindow", "button_Cancel", "Cancelar");

        row("ProgrammingDialog", "prog_type", "Tipo de Programação ");
        row("ProgrammingDialog", "prog_type_item0", "Programação da Mistura");
        row("ProgrammingDialog", "prog_type_item1", "Resetar Programação");
        row("ProgrammingDialog", "prog_type_item2", "Programar Sonda / RPM");
        row("ProgrammingDialog", "prog_type_item3", "Programar MAP");
        row("ProgrammingDialog", "mix_values", "Porc. Etanol ");
        row("ProgrammingDialog", "mix_values_item0", "0 %");
        row("ProgrammingDialog", "mix_values_item1", "25 %");
        row("ProgrammingDialog", "mix_values_item2", "50 %");
        row("ProgrammingDialog", "mix_values_item3", "75 %");
        row("ProgrammingDialog", "mix_values_item4", "100 %");
        row("ProgrammingDialog", "button_OK", "OK");
        row("ProgrammingDialog", "button_Cancel", "Cancelar");

        row("ProgressWindow", "mensagem", "Programando");
        // The hidden messages already hold their text, so showing one of them takes no more than
        // making it visible. The test reads the text regardless of visibility.
        row("ProgressWindow", "mensagem2", "Ligar Ar-Condicionado !!", "", true, false);
        row("ProgressWindow", "mensagem3", "Colocar Transmissão Automática em Drive !!", "", true,
            false);
        row("ProgressWindow", "sem_comunicacao", "Sem comunicação com o módulo", "", true, false);
        row("ProgressWindow", "Label25", "Temperatura Atual ");
        row("ProgressWindow", "atual_temp", "0");
        row("ProgressWindow", "Label26", "C ");
        row("ProgressWindow", "Label27", "MAP Atual ");
        row("ProgressWindow", "atual_map", "0");
        row("ProgressWindow", "Label28", "V ");
        row("ProgressWindow", "Label29", "Lambda Atual ");
        row("ProgressWindow", "atual_lambda", "0");
        row("ProgressWindow", "Label30", "mV ");
        row("ProgressWindow", "button_Cancel", "Cancel");
    }

    void startState()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        QWidget* widget = find(form, object);
        QVERIFY(widget);
        QCOMPARE(textOf(widget), text);
        QCOMPARE(widget->toolTip(), hint);
        // isEnabled() gives the effective state, so it is false also when a parent of the control
        // is disabled.
        QCOMPARE(widget->isEnabled(), enabled);
        // isVisibleTo asks whether the control would show if the window did. It picks out controls
        // hidden on purpose and does not depend on the state of the window itself.
        QCOMPARE(widget->isVisibleTo(this->form(form)), visible);
    }

    void checkedAtStart_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("checked");
        const auto row = [](const char* form, const char* object, bool checked) {
            QTest::addRow("%s.%s", form, object) << form << object << checked;
        };
        // Each check box starts clear, and in each radio group of ProgrammingDialog the first item
        // alone is chosen. Every item has a row, so a second one that came up checked would fail
        // too.
        for (const char* box : {"heat_en", "acel_rapida_en", "sonda_en", "banda_larga"})
            row("MainWindow", box, false);
        for (const char* item : {"prog_type_item0", "mix_values_item0"})
            row("ProgrammingDialog", item, true);
        for (const char* item :
             {"prog_type_item1", "prog_type_item2", "prog_type_item3", "mix_values_item1",
              "mix_values_item2", "mix_values_item3", "mix_values_item4"})
            row("ProgrammingDialog", item, false);
    }

    void checkedAtStart()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(bool, checked);
        auto* button = qobject_cast<QAbstractButton*>(find(form, object));
        QVERIFY(button);
        QCOMPARE(button->isChecked(), checked);
    }

    void readOnlyEdits_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("readOnly");
        QTest::newRow("MainWindow")
            << "MainWindow" << QStringList{"rpm_adj",      "atual_corr", "atual_temp", "atual_map",
                                           "atual_lambda", "atual_rpm",  "atual_inj"};
        QTest::newRow("PortWindow") << "PortWindow" << QStringList{};
        QTest::newRow("ProgressWindow")
            << "ProgressWindow" << QStringList{"atual_temp", "atual_map", "atual_lambda"};
    }

    void readOnlyEdits()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, readOnly);
        QStringList found;
        // The whole window is searched, so an edit that is read-only but not listed fails just as
        // a listed one that can be typed into does. The search also meets the line edit inside
        // combo_porta, and the empty list for PortWindow says that this one must stay editable.
        for (QLineEdit* edit : this->form(form)->findChildren<QLineEdit*>()) {
            if (edit->isReadOnly())
                found << edit->objectName();
        }
        // Both lists are sorted because findChildren returns the order of the object tree, which
        // has nothing to do with the order in the data row.
        found.sort();
        readOnly.sort();
        QCOMPARE(found, readOnly);
    }

    void defaultButton_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::newRow("PortWindow") << "PortWindow"
                                    << "button_OK";
        QTest::newRow("ProgrammingDialog") << "ProgrammingDialog"
                                           << "button_OK";
        QTest::newRow("ProgressWindow") << "ProgressWindow"
                                        << "button_Cancel";
    }

    void defaultButton()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        // Collecting all default buttons and comparing with a list of one proves that the expected
        // button is the default and that no other is. Qt moves the default mark to an auto-default
        // button that gains focus, so a test that focuses another button before this one could
        // change the outcome.
        QStringList defaults;
        for (QPushButton* button : this->form(form)->findChildren<QPushButton*>()) {
            if (button->isDefault())
                defaults << button->objectName();
        }
        QCOMPARE(defaults, QStringList{object});
    }

    void accelerators_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QKeySequence>("keys");
        // The buttons have no shortcut of their own in these rows: Qt derives it from the letter
        // after '&' in the text, so "&Config." gives Alt+C. Rewording a caption can change its key
        // or make two buttons claim the same one.
        QTest::newRow("config") << "config" << QKeySequence(Qt::ALT | Qt::Key_C);
        QTest::newRow("prog") << "prog" << QKeySequence(Qt::ALT | Qt::Key_P);
        QTest::newRow("ler") << "ler" << QKeySequence(Qt::ALT | Qt::Key_L);
        QTest::newRow("gravar") << "gravar" << QKeySequence(Qt::ALT | Qt::Key_G);
        QTest::newRow("sair") << "sair" << QKeySequence(Qt::ALT | Qt::Key_S);
    }

    void accelerators()
    {
        QFETCH(QString, object);
        QFETCH(QKeySequence, keys);
        auto* button = qobject_cast<QAbstractButton*>(find("MainWindow", object));
        QVERIFY(button);
        QCOMPARE(button->shortcut(), keys);
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("chain");
        // This order is not the order on screen. The bottom buttons run from right to left, from
        // sair at x 672 to config at x 56, and temp_max_extra comes before injecao_extra. Disabled
        // fields are listed too, as they keep their place in the chain.
        QTest::newRow("MainWindow") << "MainWindow" << QStringList{"tempo_partida",
                                                                   "temp_max_cold",
                                                                   "porc_mistura",
                                                                   "heat_en",
                                                                   "temp_max_extra",
                                                                   "injecao_extra",
                                                                   "temp_corr",
                                                                   "limite_corr",
                                                                   "sair",
                                                                   "gravar",
                                                                   "ler",
                                                                   "prog",
                                                                   "config",
                                                                   "tempo_extra",
                                                                   "acel_rapida_en",
                                                                   "var_inicial",
                                                                   "banda_larga",
                                                                   "sonda_en",
                                                                   "tempo_ajuste",
                                                                   "valor_lambda",
                                                                   "atual_corr",
                                                                   "atual_temp",
                                                                   "atual_map",
                                                                   "atual_lambda",
                                                                   "atual_rpm",
                                                                   "atual_inj",
                                                                   "rpm_cal_button",
                                                                   "rpm_adj",
                                                                   "rpmdown",
                                                                   "rpmup"};
        QTest::newRow("PortWindow")
            << "PortWindow" << QStringList{"combo_porta", "button_OK", "button_Cancel"};
        QTest::newRow("ProgrammingDialog")
            << "ProgrammingDialog"
            << QStringList{"prog_type_item0",  "prog_type_item1",  "prog_type_item2",
                           "prog_type_item3",  "mix_values_item0", "mix_values_item1",
                           "mix_values_item2", "mix_values_item3", "mix_values_item4",
                           "button_OK",        "button_Cancel"};
        QTest::newRow("ProgressWindow")
            << "ProgressWindow"
            << QStringList{"atual_temp", "atual_map", "atual_lambda", "button_Cancel"};
    }

    void tabOrder()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, chain);
        QWidget* window = this->form(form);
        QStringList found;
        // The focus chain is a ring through all the widgets of the window, so the walk starts
        // after the window and stops when it comes round to it again. Labels drop out by their
        // focus policy, and Qt's inner helpers by isControl.
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            // Any focus policy: a radio group keeps Tab only on its focused item.
            if (isControl(w) && w->focusPolicy() != Qt::NoFocus)
                found << w->objectName();
        }
        QCOMPARE(found, chain);
    }

    void firstFocus()
    {
        QWidget* window = form("MainWindow");
        window->activateWindow();
        // A window gives focus to a control once it is active, and activation is asynchronous, so
        // the test has to wait for it. The expected control is the one that heads MainWindow's row
        // in tabOrder_data.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Without this check, a window with no focused control would crash the next line instead
        // of failing the test.
        QVERIFY(window->focusWidget());
        QCOMPARE(window->focusWidget()->objectName(), QString("tempo_partida"));
    }

    void textFonts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("pixels");
        const auto row = [](const char* form, const char* object, int pixels) {
            QTest::addRow("%s.%s", form, object) << form << object << pixels;
        };
        // A sample of each kind of control, not the full set. The family and the bold italic style
        // are checked for every control by textsAreBoldItalicArial.
        for (const char* object :
             {"partida_frio", "val_atuais", "heat_en", "acel_rapida_en", "sonda_en",
              "tempo_partida", "limite_corr", "rpm_adj", "atual_corr", "atual_inj", "config",
              "sair", "rpmdown", "rpm_cal_button"})
            row("MainWindow", object, 16);
        for (const char* object : {"var_inicial", "tempo_extra", "banda_larga", "Label5", "Label20",
                                   "Label21", "Label31", "Label41", "rpm_cal", "Label32"})
            row("MainWindow", object, 15);
        for (const char* object : {"Label1", "combo_porta", "button_OK", "button_Cancel"})
            row("PortWindow", object, 15);
        for (const char* object :
             {"prog_type", "prog_type_item2", "mix_values", "mix_values_item4"})
            row("ProgrammingDialog", object, 16);
        for (const char* object : {"button_OK", "button_Cancel"})
            row("ProgrammingDialog", object, 15);
        for (const char* object : {"mensagem", "Label25", "atual_temp", "Label30"})
            row("ProgressWindow", object, 16);
        for (const char* object : {"mensagem2", "mensagem3", "sem_comunicacao"})
            row("ProgressWindow", object, 19);
        row("ProgressWindow", "button_Cancel", 15);
    }

    void textFonts()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(int, pixels);
        QWidget* widget = find(form, object);
        QVERIFY(widget);
        // Style-sheet fonts are applied when a widget is polished, which Qt may put off until the
        // widget is first shown. A hidden label such as mensagem2 could otherwise still report its
        // font from before the style sheet.
        widget->ensurePolished();
        QCOMPARE(widget->font().pixelSize(), pixels);
        // The first comparison is with the size asked for, this one with the size the system
        // delivers. They differ if the chosen font does not exist in that size, and then the
        // measurements in captionsFit would not hold.
        QCOMPARE(QFontInfo(widget->font()).pixelSize(), pixels);
    }

    void textsAreBoldItalicArial_data() { addFormRows(); }
    void textsAreBoldItalicArial()
    {
        QFETCH(QString, form);
        // Misfits are gathered and reported together, so one run shows everything that is wrong in
        // a window. captionsFit and accessibleNames do the same.
        QStringList wrong;
        for (QWidget* control : controlsOf(this->form(form))) {
            const QFont font = control->font();
            if (!font.bold() || !font.italic() || !arialFamilies.contains(QFontInfo(font).family()))
                wrong << control->objectName() + ": " + font.toString();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    void captionsFit_data() { addFormRows(); }
    void captionsFit()
    {
        QFETCH(QString, form);
        QStringList clipped;
        // Counts the controls really compared. If textArea or isControl ever stopped matching
        // anything, the list of clipped texts would be empty and the test would pass for no
        // reason, so a count of zero is made a failure.
        int measured = 0;
        for (QWidget* control : controlsOf(this->form(form))) {
            const QString text = shownText(control);
            const QRect area = textArea(control);
            if (text.isEmpty() || area.isNull())
                continue;
            ++measured;
            const QFontMetrics metrics(control->font());
            // The text is measured as a single line, so a caption meant to wrap would be reported
            // as too wide. Height matters as well: ProgressWindow's Label25 is 18 pixels high with
            // a 16-pixel font, so a font whose line is taller than 18 fails there. Edits are
            // measured with the values they hold at the start.
            const QSize needed(metrics.horizontalAdvance(text), metrics.height());
            if (needed.width() > area.width() || needed.height() > area.height())
                clipped << QString("%1: %2x%3 in %4x%5")
                               .arg(control->objectName())
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(area.width())
                               .arg(area.height());
        }
        QVERIFY(measured > 0);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    }

    void accessibleNames_data() { addFormRows(); }
    void accessibleNames()
    {
        QFETCH(QString, form);
        QStringList unnamed;
        for (QWidget* control : controlsOf(this->form(form))) {
            // The accessible name must repeat the object name exactly, so renaming a control means
            // changing both. An empty accessible name fails too, since controlsOf returns named
            // widgets only.
            if (control->accessibleName() != control->objectName())
                unnamed << control->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void colours_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QColor>("colour");
        const auto row = [](const char* form, const char* object, QColor colour) {
            QTest::addRow("%s.%s", form, object) << form << object << colour;
        };
        for (const char* object : {"Label21", "Label25", "Label27", "Label29", "Label35", "Label37",
                                   "Label41", "rpm_cal"})
            row("MainWindow", object, QColor(255, 0, 0));
        for (const char* object : {"mensagem2", "mensagem3", "sem_comunicacao"})
            row("ProgressWindow", object, QColor(255, 0, 0));
        // Label25, Label27 and Label29 are red in MainWindow but blue here, so a colour belongs to
        // the window and the name together.
        for (const char* object : {"Label25", "Label27", "Label29"})
            row("ProgressWindow", object, QColor(0, 0, 255));
        for (const char* object :
             {"Label26", "Label28", "Label30", "atual_temp", "atual_map", "atual_lambda"})
            row("ProgressWindow", object, QColor(0, 0, 0));
    }

    void colours()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(QColor, colour);
        QWidget* widget = find(form, object);
        QVERIFY(widget);
        widget->ensurePolished();
        // Asking for the colour of the widget's own foreground role reads the one it draws its
        // text with, whichever palette entry that is. Polishing comes first so that a colour from
        // a style sheet has reached the palette.
        QCOMPARE(widget->palette().color(widget->foregroundRole()), colour);
    }

    void lights_data()
    {
        QTest::addColumn<QString>("object");
        for (const char* light : {"rpm_prg", "map_prg", "sync"})
            QTest::newRow(light) << light;
    }

    void lights()
    {
        QFETCH(QString, object);
        auto* light = qobject_cast<StatusLight*>(find("MainWindow", object));
        QVERIFY(light);
        QCOMPARE(light->size(), QSize(14, 14));
        QCOMPARE(light->color(), StatusLight::Color::Red);
        // The middle of the 14 by 14 light. The corner pixel tested below lies outside the disc,
        // so it must not have the light's colour.
        const QPoint centre(7, 7);
        QCOMPARE(pixelAt(light, centre), QColor(255, 0, 0));
        QVERIFY(pixelAt(light, {0, 0}) != QColor(255, 0, 0)); // round, not square

        light->setColor(StatusLight::Color::Lime);
        QCOMPARE(light->color(), StatusLight::Color::Lime);
        QCOMPARE(pixelAt(light, centre), QColor(0, 255, 0));
        // Besides proving that the light can change back, this returns the shared window to the
        // red state it starts in.
        light->setColor(StatusLight::Color::Red);
        QCOMPARE(pixelAt(light, centre), QColor(255, 0, 0));
    }

    void buttonPictures_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("picture");
        // The sair button has no row here because its picture comes from the style and not from a
        // resource; closeButtonPicture checks it.
        QTest::newRow("config") << "config"
                                << ":/icons/plug.svg";
        QTest::newRow("prog") << "prog"
                              << ":/icons/chip.svg";
        QTest::newRow("ler") << "ler"
                             << ":/icons/download.svg";
        QTest::newRow("gravar") << "gravar"
                                << ":/icons/upload.svg";
    }

    void buttonPictures()
    {
        QFETCH(QString, object);
        QFETCH(QString, picture);
        auto* button = qobject_cast<QToolButton*>(find("MainWindow", object));
        QVERIFY(button);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const QSize size = button->iconSize();
        // pixmap(size) gives the normal picture even when the button is disabled, as prog, ler and
        // gravar are at the start.
        const QImage normal = button->icon().pixmap(size).toImage();
        QCOMPARE(normal, QIcon(picture).pixmap(size).toImage());
        // Shows that the normal picture has colour. Without this, a picture drawn in grey to begin
        // with would pass the check on the disabled one and prove nothing about greying.
        QVERIFY(!isGrey(normal));
        const QImage greyed = button->icon().pixmap(size, QIcon::Disabled).toImage();
        QVERIFY(isGrey(greyed));
    }

    // A picture stands out from a light and from a dark button: nearly all of what it draws
    // differs from the button's colour by at least 2:1, so that no part of it vanishes.
    void picturesStandOutOnLightAndDarkButtons_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QColor>("button");
        for (const char* picture : {"plug", "chip", "download", "upload"}) {
            // Each picture is tried on both backgrounds, as a theme may draw the button light or
            // dark. The two greys have luminances of about 0.86 and 0.036.
            QTest::addRow("%s on light", picture) << picture << QColor(0xef, 0xef, 0xef);
            QTest::addRow("%s on dark", picture) << picture << QColor(0x35, 0x35, 0x35);
        }
    }

    void picturesStandOutOnLightAndDarkButtons()
    {
        QFETCH(QString, picture);
        QFETCH(QColor, button);
        const QImage image = QIcon(":/icons/" + picture + ".svg")
                                 .pixmap(48)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        int faint = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 255)
                    continue; // edges blend into the button on any theme
                ++drawn;
                // Taken together, the two rows of a picture leave a band for its colours: at most
                // about 0.41 in luminance to reach 2:1 on the light button and at least about 0.12
                // on the dark one. Pure red at 0.2126 fits, with roughly 3.5:1 and 3.1:1, while
                // white fails on light and black on dark.
                faint += contrast(c, button) < 2.0 ? 1 : 0;
            }
        }
        // A picture with no opaque pixels would satisfy the next check as 0 <= 0, so it has to
        // fail here.
        QVERIFY(drawn > 0);
        // At most one pixel in twenty may be faint: of 1000 drawn pixels, 50 pass and 51 fail.
        // Multiplying instead of dividing keeps the limit exact in whole numbers.
        QVERIFY2(faint * 20 <= drawn,
                 qPrintable(QStringLiteral("%1 of %2 pixels faint").arg(faint).arg(drawn)));
    }

    void closeButtonPicture()
    {
        auto* sair = qobject_cast<QToolButton*>(find("MainWindow", "sair"));
        QVERIFY(sair);
        QCOMPARE(sair->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // The expected icon is taken from the button's own style, so the test holds whichever
        // style is running and needs no stored picture.
        const QIcon standard = sair->style()->standardIcon(QStyle::SP_DialogCloseButton);
        QVERIFY(!sair->icon().isNull());
        QCOMPARE(sair->icon().pixmap(sair->iconSize()).toImage(),
                 standard.pixmap(sair->iconSize()).toImage());
    }

    // The windows' fonts stay with their own controls: a message box over a window keeps the
    // application's font.
    void messageBoxesKeepTheirFont_data() { addFormRows(); }
    // A style sheet set on a window also reaches the dialogs parented to it, so a font rule that
    // is not confined to the window's own controls would show up in the box. Italic serves as the
    // telltale because every control of the windows is italic, as textsAreBoldItalicArial demands,
    // and the test expects the application's font not to be.
    void messageBoxesKeepTheirFont()
    {
        QFETCH(QString, form);
        QMessageBox box(QMessageBox::NoIcon, "Falha", "Falha na Comunicação", QMessageBox::Ok,
                        this->form(form));
        // show() returns at once, whereas exec() would wait for someone to press OK. The box lives
        // on the stack and is destroyed before its parent window, so the two never both try to
        // delete it.
        box.show();
        for (QWidget* widget : box.findChildren<QWidget*>()) {
            widget->ensurePolished();
            QVERIFY2(!widget->font().italic(), qPrintable(widget->font().toString()));
        }
    }

    // Any name the system takes: a path of up to PATH_MAX bytes, its terminating zero included.
    void portNameLength()
    {
        auto* combo = qobject_cast<QComboBox*>(find("PortWindow", "combo_porta"));
        QVERIFY(combo);
        // lineEdit() is null for a combo box that cannot be edited, so this has to hold before the
        // next line uses it.
        QVERIFY(combo->isEditable());
        // Where PATH_MAX is 4096, the limit is 4095, which leaves room for the terminating zero.
        // maxLength counts UTF-16 units and not bytes, so a name with accented letters can be
        // longer in bytes than the number suggests.
        QCOMPARE(combo->lineEdit()->maxLength(), PATH_MAX - 1);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots of the class. The
// moc output is included after it because a class with Q_OBJECT that is declared in a source file
// needs its generated code in the same translation unit.
QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
