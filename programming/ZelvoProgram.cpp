#include "ZelvoProgram.h"

#include "FormSetup.h"
#include "WindowForms.h"

#include <QTimer>

TProgramZelvoForm* ProgramZelvoForm = nullptr;

TProgramZelvoForm::TProgramZelvoForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TProgramZelvoForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(500);
}

TProgramZelvoForm::~TProgramZelvoForm() = default;
