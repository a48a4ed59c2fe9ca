#include "MessageBox.h"

#include "TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>

namespace shell {
namespace {

// Widens box to width at least, through its layout, which is all that its own size computation
// respects.
void widen(QMessageBox& box, int width)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// Qt sizes a box for its caption in the box's own font plus 50 pixels, too little for a title bar.
void makeRoomForCaption(QMessageBox& box)
{
    widen(box, titleBarWidth(box));
}

QMessageBox::StandardButton run(QMessageBox& box, const QPointer<QWidget>& previous)
{
    box.setWindowModality(Qt::ApplicationModal);
    makeRoomForCaption(box);
    // Some styles decorate standard buttons with icons.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (previous)
        previous->activateWindow();
    return pressed;
}

// Texts and details carry port and file names and what the system tells of them: shown as
// written, never taken for markup. A label lays its text out as soon as it is given, reading
// any picture that markup names, so each label is plain before it gets its text.
void setTexts(QMessageBox& box, const QString& text, const QString& detail = {})
{
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) {
        // Makes the detail's label, which setTextFormat leaves as Qt made it.
        box.setInformativeText(QStringLiteral(" "));
        for (QLabel* label : box.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        box.setInformativeText(detail);
    }
    box.setText(text);
}

} // namespace

QMessageBox::StandardButton showMessage(const QString& text, const QString& caption,
                                        Buttons buttons, QMessageBox::Icon icon)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(icon, caption, QString(),
                    buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No,
                    previous);
    setTexts(box, text);
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    return run(box, previous);
}

void showDetailedMessage(const QString& text, const QString& detail, const QString& caption)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, caption, QString(), QMessageBox::Ok, previous);
    setTexts(box, text, detail);
    // Lines of some fifty characters: a detail of a few sentences wrapped into a narrow column
    // reads badly.
    widen(box, QFontMetrics(box.font()).averageCharWidth() * 50);
    run(box, previous);
}

} // namespace shell
