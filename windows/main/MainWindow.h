#pragma once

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

    void configClick();
    // As Config. with OK pressed on port, without showing the port window.
    void connectOnStart(const QString& port);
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
    // The buttons and the live timer after the port window closed, as its last OK left the link.
    void takePortWindowOutcome();
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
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
};
