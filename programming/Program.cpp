#include "Program.h"

#include "FormSetup.h"
#include "WindowForms.h"

TProgramForm* ProgramForm = nullptr;

TProgramForm::TProgramForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TProgramForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
}

TProgramForm::~TProgramForm() = default;
