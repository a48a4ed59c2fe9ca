#pragma once

#include "ZelvoApplication.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

// Runs a Qt Test class under the application object the program itself uses.
template <typename Test> int runShellTest(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// What a message box looked like when it was answered.
struct SeenBox {
    QString text;
    QString detail; // the informative text below it
    QString caption;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
    QStringList buttonTexts;
    bool buttonIcons;
};

// Answers every application-modal message box as it comes up, from a timer that keeps
// running inside the boxes' own loops, and remembers each box once. A response that leaves
// the box open is called again on the next poll.
class BoxDriver : public QObject {
public:
    using Response = std::function<void(QMessageBox*)>;

    // Presses which, or OK on a box that does not offer it (the messages after a Yes).
    static Response press(QMessageBox::StandardButton which)
    {
        return [which](QMessageBox* box) {
            QAbstractButton* button = box->button(which);
            (button ? button : box->button(QMessageBox::Ok))->click();
        };
    }

    explicit BoxDriver(Response response = press(QMessageBox::Ok)) : response_(std::move(response))
    {
        connect(&poll_, &QTimer::timeout, this, &BoxDriver::poll);
        poll_.start(5);
    }

    QList<SeenBox> seen;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (box != last_) {
            last_ = box;
            record(box);
        }
        response_(box);
    }

    void record(const QMessageBox* box)
    {
        SeenBox shown{box->text(), box->informativeText(), box->windowTitle(),
                      box->icon(), box->windowModality(),  {},
                      false};
        for (const QAbstractButton* button : box->buttons()) {
            shown.buttonTexts << button->text();
            shown.buttonIcons = shown.buttonIcons || !button->icon().isNull();
        }
        seen << shown;
    }

    Response response_;
    QPointer<QMessageBox> last_;
    QTimer poll_;
};
