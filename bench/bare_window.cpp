// The yardstick of the start-up benchmark: a plain QApplication showing one main window with
// as many widgets as the argument says (the number the tool has when it first paints), laid
// out in a grid of labels, edits, buttons and check boxes.

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <cstdlib>

namespace {

QWidget* widgetOfKind(int kind)
{
    switch (kind % 4) {
    case 0:
        return new QLabel(QStringLiteral("Label"));
    case 1:
        return new QLineEdit(QStringLiteral("0"));
    case 2:
        return new QPushButton(QStringLiteral("Button"));
    default:
        return new QCheckBox(QStringLiteral("Check"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int widgets = argc > 1 ? std::atoi(argv[1]) : 100;
    QMainWindow window;
    auto* client = new QWidget;
    auto* grid = new QGridLayout(client);
    window.setCentralWidget(client);
    for (int i = 0; QApplication::allWidgets().size() < widgets; ++i)
        grid->addWidget(widgetOfKind(i), i / 8, i % 8);
    window.show();
    window.activateWindow();
    return app.exec();
}
