#pragma once

#include "BackupStore.h"
#include "FieldOrigin.h"
#include "HeldSettings.h"
#include "LiveDataMap.h"
#include "MainMenu.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FrameLink;
class LiveValueFeed;
class PortWindow;
class ProgrammingDialog;
class QCloseEvent;
class QLineEdit;
class QTimer;
class StatusLine;
class UserGuideWindow;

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
    // The window's state as the status line tells it.
    enum class LinkState { NotConnected, Connected, SettingsRead, LinkLost };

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
    // What Ler put into a field and the bytes it came from; Gravar writes those bytes back while
    // the field still shows that text.
    const FieldOrigin& fieldOrigin(SettingField field) const
    {
        return fieldOrigins_[static_cast<std::size_t>(field)];
    }
    const FieldOrigin& idleSpeedOrigin() const { return idleSpeedOrigin_; }
    // Some field or switch holds a value the device does not: edited, or opened from a file,
    // and not written. Each such one is tinted.
    bool hasUnwrittenChanges() const;

    void configClick();
    // As Config. with OK pressed on port, without showing the port window.
    void connectOnStart(const QString& port);
    // Arquivo > Conectar automaticamente: the live readout stopped, the port window tries the
    // known USB-serial adapters and the simulators until one answers.
    void connectAutomatically();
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
    // Arquivo's actions: each asks for a file in a dialog, then opens or saves it as below.
    void openSettingsClick();
    void saveSettingsClick();
    void backupsClick();
    // Puts the file's settings into the fields and switches, sending nothing. After a Ler on
    // this connection only what an installer sets is taken from it; offline the whole file.
    void openSettingsFile(const QString& path);
    // Writes what the fields and switches hold, encoded as Gravar would.
    void saveSettingsFile(const QString& path);
    // Ajuda's guide, in a window of its own.
    void showUserGuide();

protected:
    // With unwritten changes, asks before the window closes.
    void closeEvent(QCloseEvent* event) override;

private:
    // The block Gravar would write for what the window shows, and the edits whose texts do not
    // encode, in Gravar's order; their bytes are left as the copy has them.
    struct WindowBlock {
        SettingsBytes block;
        std::vector<QLineEdit*> unencodable;
    };

    void connectSignals();
    // The menu bar and the status line, the window grown by their heights.
    void addBars();
    void connectMenu();
    // The buttons and the live timer after the port window closed, as its last OK left the link.
    void takePortWindowOutcome();
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
    // Runs the exit check of the field being edited, if it has not run yet.
    bool checkFieldUnderEdit();
    // OK in the port window has closed the connection the settings were read on.
    void forgetConnection();
    // ReadSettings of the whole block into block.
    bool readSettings(SettingsBytes& block);
    // Ler's two reads: the settings into the window, then the live values once.
    bool readSettingsIntoWindow();
    void readLiveOnce();
    // The module holds block, just read: into the fields, switches and lights, as the
    // baseline of the edited marks, and into a backup.
    void takeSettings(const SettingsBytes& block);
    // Gravar after its question: the module's block read, checked against what the window
    // holds of it, written, read back and reported.
    void writeSettings(const SettingsBytes& fromWindow);
    // The module read just now is not the one the window holds: Gravar stays off, sync red
    // and the mixture refused until a Ler.
    void distrustSettingsRead();
    // Fills every field, switch and the idle speed from block, at factor 1, and records where
    // each text came from.
    void showSettings(const SettingsBytes& block);
    WindowBlock windowBlock() const;
    // The window's block, or, when some text does not encode, Gravar's answer to that: the
    // idle speed's message (nullopt) or the exception box (the exception thrown).
    std::optional<SettingsBytes> encodeWindowOrSayWhy();
    // Gravar's question with the list of the changes the write makes.
    QString writeConfirmation(const SettingsBytes& toWrite) const;
    void connectEditedMarks();
    void refreshEditedMarks();
    // The device's settings of the Ler just done, kept in the backup folder; the status line
    // tells the backup.
    void backUpSettings();
    // The status line's state, port and firmware, and for SettingsRead the time of the Ler.
    void setLinkState(LinkState state);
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
    LiveValueFeed& feed_;
    MainMenu menu_{};
    StatusLine* statusLine_ = nullptr;
    UserGuideWindow* userGuide_ = nullptr; // made when first shown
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
    // The firmware version of the device, or of the file, the copy came from; empty if unknown.
    QString settingsFirmware_;
    // What the device holds as far as the window knows: its last Ler or verified write, or
    // offline the file opened last, which the edited marks compare with; and a write that went
    // out unconfirmed. A write goes only to a module that agrees with one of them.
    HeldSettings held_;
    BackupStore backups_{BackupStore::defaultFolder()};
    // Where Abrir and Salvar begin: the folder of the last file opened or saved.
    QString settingsFolder_;
};
