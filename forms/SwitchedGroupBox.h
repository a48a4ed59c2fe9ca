#pragma once

#include <QGroupBox>

// A group box without a caption whose switch (a check box at its top left) stands in the
// caption's place: the frame starts frameTop pixels down, level with the frames of the captioned
// group boxes beside it, and the switch sits on its top edge.
class SwitchedGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int frameTop READ frameTop WRITE setFrameTop)

public:
    explicit SwitchedGroupBox(QWidget* parent = nullptr);

    int frameTop() const { return frameTop_; }
    void setFrameTop(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int frameTop_ = 0;
};
