/*
 * Lets the style draw the group box in a rectangle whose top edge is lowered by frameTop_.
 */
#include "SwitchedGroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

SwitchedGroupBox::SwitchedGroupBox(QWidget* parent) : QGroupBox(parent) {}

void SwitchedGroupBox::setFrameTop(int pixels)
{
    frameTop_ = pixels;
    update();
}

void SwitchedGroupBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // setTop keeps the bottom edge: with frameTop_ at 8, a box 100 high is drawn 92 high.
    option.rect.setTop(option.rect.top() + frameTop_);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
