#pragma once

#include "ShownBoxes.h"
#include "ZelvoApplication.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QObject>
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

// Answers every message box as it comes up and remembers each box once. A response that leaves
// the box open is called again a moment later, while the box's own loop goes on.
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
    }

    QList<SeenBox> seen;

private:
    void shown(QMessageBox* box)
    {
        record(box);
        respond(box);
    }

    void respond(QMessageBox* box)
    {
        response_(box);
        if (box->isVisible())
            QTimer::singleShot(1, box, [this, box] { respond(box); });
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
    ShownBoxes watch_{[this](QMessageBox* box) { shown(box); }};
};
