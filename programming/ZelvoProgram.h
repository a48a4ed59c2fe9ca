#pragma once

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class TProgramZelvoForm;
}

// The progress window of a learning procedure: polls the device until it reports completion
// or the user cancels. Created once and reused for every procedure.
class TProgramZelvoForm : public QDialog {
public:
    explicit TProgramZelvoForm(QWidget* parent = nullptr);
    ~TProgramZelvoForm() override;

    Ui::TProgramZelvoForm& ui() { return *ui_; }
    QTimer* timer1() const { return Timer1; }

private:
    std::unique_ptr<Ui::TProgramZelvoForm> ui_;
    QTimer* Timer1 = nullptr;
};

extern TProgramZelvoForm* ProgramZelvoForm;
