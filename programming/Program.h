#pragma once

#include <QDialog>

#include <memory>

class QButtonGroup;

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

    void prog_typeClick();
    void button_OKClick();
    void button_CancelClick();

private:
    void connectSignals();
    // Carries out the confirmed operation and reports its outcome; correctionLimit is the
    // main window's maximum correction in percent.
    void program(double correctionLimit);
    void programMixture(double correctionLimit);

    std::unique_ptr<Ui::TProgramForm> ui_;
    // The radio groups' selected items, by item number.
    QButtonGroup* progTypeItems_ = nullptr;
    QButtonGroup* mixValuesItems_ = nullptr;
};

extern TProgramForm* ProgramForm;
