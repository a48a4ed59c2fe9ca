/*
 * Builds a window from its generated form alone: createBareForm picks the form and its Qt base
 * class by name, and build creates the widget, then runs setupUi and finishSetup on it.
 */
#include "BareForms.h"

#include "FormSetup.h"
#include "WindowForms.h"

#include <QDialog>
#include <QMainWindow>

namespace {

template <typename Ui, typename Window> std::unique_ptr<QWidget> build()
{
    auto window = std::make_unique<Window>();
    Ui().setupUi(window.get());
    finishSetup(window.get());
    return window;
}

} // namespace

QStringList bareFormNames()
{
    // createBareForm compares with these same names, so a name added here needs a branch there.
    return {"MainWindow", "PortWindow", "ProgrammingDialog", "ProgressWindow"};
}

std::unique_ptr<QWidget> createBareForm(const QString& name)
{
    if (name == "MainWindow")
        return build<Ui::MainWindow, QMainWindow>();
    if (name == "PortWindow")
        return build<Ui::PortWindow, QDialog>();
    if (name == "ProgrammingDialog")
        return build<Ui::ProgrammingDialog, QDialog>();
    if (name == "ProgressWindow")
        return build<Ui::ProgressWindow, QDialog>();
    return nullptr;
}
