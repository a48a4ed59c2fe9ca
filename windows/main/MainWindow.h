#pragma once

#include "LiveDataMap.h"
#include "MainMenu.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class FrameLink;
class LiveValueFeed;
class PortWindow;
class ProgrammingDialog;
class QLineEdit;
class QTimer;
class StatusLine;

namespace Ui {
class MainWindow;
}
namespace shell {
class FocusTracker;
}

// The main window: the settings fields, the live values and the operation buttons. Config.
// and Programar open the port window and the programming dialog. Every live read it makes is
// reported to feed. The menu bar and the status line sit above and below the client area.
class MainWindow : public QMainWindow {
public:
    MainWindow(FrameLink& link, LiveValueFeed& feed, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs that Config. and Programar open; set once, before the window is shown.
    void useDialogs(PortWindow& port, ProgrammingDialog& programming);

    Ui::MainWindow& ui() { return *ui_; }
    const MainMenu& menu() const { return menu_; }
    StatusLine& statusLine() { return *statusLine_; }
    QTimer* liveTimer() const { return liveTimer_; }
    const SettingsBytes& settingsBlock() const { return settingsBlock_; }
    std::uint8_t featureFlags() const { return featureFlags_; }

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
    // The menu bar and the status line, the window grown by their heights.
    void addBars();
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
    // The four sensor fields that Ler and the periodic readout share.
    void showSensors(const SensorTexts& sensors);

    std::unique_ptr<Ui::MainWindow> ui_;
    FrameLink& link_;
    LiveValueFeed& feed_;
    MainMenu menu_{};
    StatusLine* statusLine_ = nullptr;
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
