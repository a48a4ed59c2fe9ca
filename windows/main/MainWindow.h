#pragma once

#include "FieldOrigin.h"
#include "LiveDataMap.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class FrameLink;
class PortWindow;
class ProgrammingDialog;
class QLineEdit;
class QTimer;

namespace Ui {
class MainWindow;
}
namespace shell {
class FocusTracker;
}

// The main window: the settings fields, the live values and the operation buttons. Config.
// and Programar open the port window and the programming dialog.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(FrameLink& link, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs that Config. and Programar open; set once, before the window is shown.
    void useDialogs(PortWindow& port, ProgrammingDialog& programming);

    Ui::MainWindow& ui() { return *ui_; }
    QTimer* liveTimer() const { return liveTimer_; }
    const SettingsBytes& settingsBlock() const { return settingsBlock_; }
    std::uint8_t featureFlags() const { return featureFlags_; }
    // What Ler put into a field and the bytes it came from; Gravar writes those bytes back while
    // the field still shows that text.
    const FieldOrigin& fieldOrigin(SettingField field) const
    {
        return fieldOrigins_[static_cast<std::size_t>(field)];
    }
    const FieldOrigin& idleSpeedOrigin() const { return idleSpeedOrigin_; }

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
    void pollLiveValues();

private:
    void connectSignals();
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
    // Runs the exit check of the field being edited, if it has not run yet.
    bool checkFieldUnderEdit();
    // OK in the port window has closed the connection the settings were read on.
    void forgetConnection();
    // ReadSettings of the whole block into block.
    bool readSettings(SettingsBytes& block);
    // Fills every field from settingsBlock_ and records where each text came from.
    void showSettingFields();
    // The lights of bits 0 and 1 of the feature byte.
    void showLearnt(std::uint8_t featureByte);
    // The lights from the device's block read anew, the fields untouched.
    void refreshLearnt();
    FieldOrigin& originOf(SettingField field)
    {
        return fieldOrigins_[static_cast<std::size_t>(field)];
    }
    // The four sensor fields that Ler and the periodic readout share.
    void showSensors(const SensorTexts& sensors);

    std::unique_ptr<Ui::MainWindow> ui_;
    FrameLink& link_;
    PortWindow* portWindow_ = nullptr;
    ProgrammingDialog* programmingDialog_ = nullptr;
    shell::FocusTracker* focus_ = nullptr;
    QTimer* liveTimer_ = nullptr;

    QString savedFieldText_;
    // The settings field entered last whose exit check has not run yet: Alt+G presses Gravar
    // without moving the focus.
    QLineEdit* uncheckedField_ = nullptr;
    LiveWindowBytes liveBuffer_{};
    SettingsBytes settingsBlock_{};
    std::uint8_t featureFlags_ = 0;
    std::array<FieldOrigin, AllSettingFields.size()> fieldOrigins_{};
    FieldOrigin idleSpeedOrigin_;
    // A Ler has read the settings since the port window last opened a port: until then
    // limite_corr and the copy hold no values of the device now at the other end.
    bool settingsReadOnThisConnection_ = false;
};
