#include "StatusLight.h"

#include <QPainter>

StatusLight::StatusLight(QWidget* parent) : QWidget(parent) {}

void StatusLight::setColor(Color color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void StatusLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_ == Color::Lime ? QColor(0, 255, 0) : QColor(255, 0, 0));
    // Half a pixel in, so the one-pixel outline falls on whole pixels inside the rectangle.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
