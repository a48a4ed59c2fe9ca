#pragma once

// The main window and the hub of the tool. Every window exists once, created at start-up and
// reached through its global: MainForm (this window) holds the settings fields, the live
// values and the operation buttons; Form2 owns the serial link and performs every exchange;
// ProgramForm and ProgramZelvoForm run the calibrations. All work happens on the GUI thread:
// an exchange blocks it until the reply or the time-out, and the timers tick between events.

#include "SettingsCodec.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

struct SensorTexts;
class QLineEdit;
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
    const std::array<std::uint8_t, 25>& settingsBlock() const { return SettingsBlock; }
    std::uint8_t featureFlags() const { return FeatureFlags; }

    // The programming dialog wrote this mixture correction to the device: keep the copy in
    // step, or the next Gravar would put the old one back.
    void mixtureWritten(std::uint8_t byte);

    void configClick();
    void sairClick();
    void lerClick();
    void gravarClick();
    void progClick();
    void heat_enClick();
    void acel_rapida_enClick();
    void sonda_enClick();
    void banda_largaClick();
    void rpmdownClick();
    void rpmupClick();
    void rpm_cal_buttonClick();
    void Timer_ReadTimer();

private:
    void connectSignals();
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
    // The four sensor fields that Ler and the periodic readout share.
    void showSensors(const SensorTexts& sensors);

    std::unique_ptr<Ui::TMainForm> ui_;
    shell::FocusTracker* focus_ = nullptr;
    QTimer* Timer_Read = nullptr;

    QString SavedFieldText;
    // The settings field entered last whose exit check has not run yet: Alt+G presses Gravar
    // without moving the focus.
    QLineEdit* uncheckedField_ = nullptr;
    std::array<std::uint8_t, 10> LiveBuffer{};
    std::array<std::uint8_t, 25> SettingsBlock{};
    std::uint8_t FeatureFlags = 0;
};

extern TMainForm* MainForm;
