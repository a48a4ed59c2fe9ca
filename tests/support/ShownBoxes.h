#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

// Calls onShown with each message box once its own modal loop runs: the box's Show event posts
// the call, and the box's loop delivers it first. Nothing polls, so a box costs only the time Qt
// takes to show and close it. Watches the whole application while it exists.
class ShownBoxes : public QObject {
public:
    explicit ShownBoxes(std::function<void(QMessageBox*)> onShown) : onShown_(std::move(onShown))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ShownBoxes() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(
                    this,
                    [this, box = QPointer(box)] {
                        if (box != nullptr && box->isVisible())
                            onShown_(box);
                    },
                    Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QMessageBox*)> onShown_;
};
