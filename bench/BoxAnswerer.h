#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

// Answers every message box as soon as its modal loop runs: the box's Show event posts the
// press of the chosen button, and the box's own loop delivers it first. Nothing polls, so a
// box costs only the time Qt takes to show and close it. Watches the whole application while
// it exists.
class BoxAnswerer : public QObject {
public:
    struct Answer {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton button;
        std::chrono::steady_clock::time_point pressedAt; // just before the press
    };
    // The button to press; a box without it gets OK, or its first button.
    using Choice = std::function<QMessageBox::StandardButton(const QMessageBox&)>;

    explicit BoxAnswerer(Choice choice);
    ~BoxAnswerer() override;

    // Every box answered, in order.
    const std::vector<Answer>& answers() const { return answers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QMessageBox* box);

    Choice choice_;
    std::vector<Answer> answers_;
};
