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
    return {"MainForm", "Form2", "ProgramForm", "ProgramZelvoForm"};
}

std::unique_ptr<QWidget> createBareForm(const QString& name)
{
    if (name == "MainForm")
        return build<Ui::TMainForm, QMainWindow>();
    if (name == "Form2")
        return build<Ui::TForm2, QDialog>();
    if (name == "ProgramForm")
        return build<Ui::TProgramForm, QDialog>();
    if (name == "ProgramZelvoForm")
        return build<Ui::TProgramZelvoForm, QDialog>();
    return nullptr;
}
