#pragma once

// The main window and the hub of the tool. Every window exists once, created at start-up and
// reached through its global: MainForm (this window) holds the settings fields, the live
// values and the operation buttons; Form2 owns the serial link and performs every exchange;
// ProgramForm and ProgramZelvoForm run the calibrations. All work happens on the GUI thread:
// an exchange blocks it until the reply or the time-out, and the timers tick between events.

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTimer;

namespace Ui {
class TMainForm;
}
namespace shell {
class FocusTracker;
}

class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm& ui() { return *ui_; }
    QTimer* timerRead() const { return Timer_Read; }

    void configClick();
    void sairClick();

private:
    void connectSignals();

    std::unique_ptr<Ui::TMainForm> ui_;
    shell::FocusTracker* focus_ = nullptr;
    QTimer* Timer_Read = nullptr;

    QString SavedFieldText;
    std::array<std::uint8_t, 10> LiveBuffer{};
    std::array<std::uint8_t, 25> SettingsBlock{};
    std::uint8_t FeatureFlags = 0;
};

extern TMainForm* MainForm;
