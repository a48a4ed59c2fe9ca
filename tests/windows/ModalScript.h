#pragma once

// Playing the user's part inside modal loops, while the test function is blocked in the click
// that opened them.

#include "ShellTest.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// The boxes a BoxDriver answered, each as "caption: text [buttons]".
inline QStringList describeBoxes(const QList<SeenBox>& boxes)
{
    QStringList described;
    for (const SeenBox& box : boxes)
        described
            << QStringLiteral("%1: %2 [%3]").arg(box.caption, box.text, box.buttonTexts.join(u' '));
    return described;
}

// Answers a confirmation with button and every other box with OK.
inline BoxDriver::Response answering(QMessageBox::StandardButton button)
{
    return [button](QMessageBox* box) {
        QAbstractButton* choice = box->button(button);
        (choice != nullptr ? choice : box->button(QMessageBox::Ok))->click();
    };
}

// Clicks button from the event loop, so that the modal loop the click opens does not block
// the caller.
inline void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Runs steps in order, polling every few milliseconds: a step acts once its condition holds.
// Qt does not re-enter a timer whose handler is still running, so an action that opens a
// modal loop stops the script: it must be the last step or use clickLater. Past the deadline
// the script gives up and ends the modal loops one by one, so that a window that never closes
// fails the test instead of hanging it.
class ModalScript : public QObject {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit ModalScript(std::vector<Step> steps,
                         std::chrono::milliseconds deadline = std::chrono::seconds(60))
        : steps_(std::move(steps))
    {
        connect(&poll_, &QTimer::timeout, this, &ModalScript::poll);
        poll_.start(5);
        connect(&deadline_, &QTimer::timeout, this, &ModalScript::giveUp);
        deadline_.start(deadline);
    }

    bool finished() const { return next_ == steps_.size(); }
    bool timedOut() const { return timedOut_; }

private:
    void poll()
    {
        if (finished() || timedOut_ || !steps_[next_].ready())
            return;
        ++next_; // before acting: the action may open a modal loop
        steps_[next_ - 1].act();
    }

    void giveUp()
    {
        timedOut_ = true;
        deadline_.setInterval(100);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool timedOut_ = false;
    QTimer poll_;
    QTimer deadline_;
};

// The step that picks path in the file dialog shown next and accepts it.
inline ModalScript::Step pickInFileDialog(const QString& path)
{
    return {[] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }};
}
