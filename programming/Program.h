#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TProgramForm;
}

// The programming dialog: the user picks a calibration operation and confirms it. Created
// once, so its selections persist from one opening to the next.
class TProgramForm : public QDialog {
public:
    explicit TProgramForm(QWidget* parent = nullptr);
    ~TProgramForm() override;

    Ui::TProgramForm& ui() { return *ui_; }

private:
    std::unique_ptr<Ui::TProgramForm> ui_;
};

extern TProgramForm* ProgramForm;
