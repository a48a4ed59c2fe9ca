#include "BoxAnswerer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

BoxAnswerer::BoxAnswerer(Choice choice) : choice_(std::move(choice))
{
    QCoreApplication::instance()->installEventFilter(this);
}

BoxAnswerer::~BoxAnswerer()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool BoxAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            QMetaObject::invokeMethod(
                this, [this, box = QPointer(box)] { press(box); }, Qt::QueuedConnection);
    return false;
}

void BoxAnswerer::press(QMessageBox* box)
{
    if (box == nullptr || !box->isVisible())
        return;
    QMessageBox::StandardButton wanted = choice_(*box);
    QAbstractButton* button = box->button(wanted);
    if (button == nullptr) {
        wanted = QMessageBox::Ok;
        button = box->button(wanted);
    }
    if (button == nullptr && !box->buttons().isEmpty()) {
        button = box->buttons().front();
        wanted = box->standardButton(button);
    }
    answers_.push_back(
        {box->windowTitle(), box->text(), box->icon(), wanted, std::chrono::steady_clock::now()});
    if (button != nullptr)
        button->click();
}
