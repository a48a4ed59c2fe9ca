#pragma once

#include <QWidget>

// A round lamp filling its rectangle (14 x 14 in the main window), red until the owner turns it
// lime. It only shows what it is told; the window decides when the colour changes.
class StatusLight : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Color color READ color WRITE setColor)

public:
    enum class Color { Red, Lime };
    Q_ENUM(Color)

    explicit StatusLight(QWidget* parent = nullptr);

    Color color() const { return color_; }
    void setColor(Color color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_ = Color::Red;
};
