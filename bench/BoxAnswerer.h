#pragma once

#include "ShownBoxes.h"

#include <QMessageBox>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

// Answers every message box as soon as its modal loop runs, with the chosen button, and keeps
// when each was pressed.
class BoxAnswerer {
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

    explicit BoxAnswerer(Choice choice) : choice_(std::move(choice)) {}

    // Every box answered, in order.
    const std::vector<Answer>& answers() const { return answers_; }

private:
    void press(QMessageBox* box);

    Choice choice_;
    std::vector<Answer> answers_;
    ShownBoxes watch_{[this](QMessageBox* box) { press(box); }};
};
