#pragma once

#include "BackupStore.h"
#include "DeviceResults.h"
#include "LiveDataMap.h"
#include "MainMenu.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"
#include "SettingsDocument.h"

#include "Flow.h"
#include "InputLock.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DeviceSession;
class PortWindow;
class ProgrammingDialog;
class QCloseEvent;
class QLineEdit;
class StatusLine;
struct ReportContent;
class UserGuideWindow;

namespace Ui {
class MainWindow;
}
namespace shell {
class FocusTracker;
}

// The main window: the settings fields, the live values and the operation buttons, bound to the
// settings document; its handlers start the device session's requests and jobs and put their
// results into the document. Config. and Programar open the port window and the programming
// dialog.
// The menu bar and the status line sit above and below the client area. While an operation
// waits for the module the window keeps painting, the status line says what it waits for, and
// nothing that could change or use the settings takes input.
class MainWindow : public QMainWindow {
public:
    MainWindow(DeviceSession& session, SettingsDocument& document, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs that Config. and Programar open; set once, before the window is shown.
    void useDialogs(PortWindow& port, ProgrammingDialog& programming);

    const MainMenu& menu() const { return menu_; }
    StatusLine& statusLine() { return *statusLine_; }
    // An operation is waiting for the module.
    bool busy() const { return busy_ > 0; }

    // As Config. with OK pressed on port, without showing the port window.
    void connectOnStart(const QString& port);
    // Puts the file's settings into the fields and switches, sending nothing. After a Ler on
    // this connection only what an installer sets is taken from it; offline the whole file.
    void openSettingsFile(const QString& path);
    // The values that differ between the window and the file, in a dialog, nothing loaded; its
    // Abrir opens the file as openSettingsFile does. A file Abrir would refuse is refused alike.
    void compareSettingsFile(const QString& path);
    // Writes what the fields and switches hold, encoded as Gravar would.
    void saveSettingsFile(const QString& path);
    // What the customer's report tells of the window: the values as shown, each with its unit
    // and whether it differs from the module's, the connection, the learnt state, the mixture,
    // the vehicle record, the time on the live values' clock. No chart picture. nullopt when the
    // field being edited holds a text its check refuses: the check's message has said so.
    std::optional<ReportContent> reportContent();

protected:
    // With unwritten changes, asks before the window closes. While an operation waits for the
    // module the window closes once it has ended: a write that went out is always reported.
    void closeEvent(QCloseEvent* event) override;

private:
    // The handlers of the window's controls and menu; those that wait for the module are flows:
    // they return at their first wait.
    void configClick();
    // Arquivo > Conectar automaticamente: the live readout stopped, the port window tries the
    // known USB-serial adapters and the simulators until one answers.
    shell::Flow connectAutomatically();
    // Arquivo > Conectar a <porta>: OK in the port window on the adapter last connected
    // through, when it is present (LastAdapterAction.cpp).
    void reconnectClick();
    void sairClick();
    shell::Flow lerClick();
    void gravarClick();
    shell::Flow progClick();
    void heat_enClick();
    void acel_rapida_enClick();
    void sonda_enClick();
    void banda_largaClick();
    void rpmdownClick();
    void rpmupClick();
    void rpm_cal_buttonClick();
    // Arquivo's actions: each asks for a file in a dialog, then opens or saves it as below.
    void openSettingsClick();
    void saveSettingsClick();
    void compareSettingsClick();
    // Backups…: the backups by car; the one chosen opened or compared as below.
    void backupsClick();
    // Arquivo > Dados do veículo…: the car typed there is confirmed for this connection.
    void vehicleClick();
    // Ajuda's guide, in a window of its own.
    void showUserGuide();

    void connectSignals();
    // The menu bar and the status line, the window grown by their heights.
    void addBars();
    void connectMenu();
    // The widgets show what the document holds and put what the installer types into it.
    void bindDocument();
    void showFieldTexts();
    // Every control's state, the lights and the status line's account of the link, from the
    // document and whether an operation waits for the module.
    void showControls();
    // The edited marks, and the previous module's grey.
    void showFieldMarks();
    // Conectar a <porta> named after the last adapter's port, enabled only while it is listed.
    void connectReconnectAction();
    void showReconnectAction();
    // While an operation waits for the module: the window's input locked, the status line
    // telling what it waits for. Ends when destroyed, also after the window has gone.
    class Busy {
    public:
        Busy(MainWindow& window, const QString& doing);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        QPointer<MainWindow> window_;
        shell::InputLock lock_;
    };
    std::unique_ptr<Busy> busyWith(const QString& doing);
    void connectEntryChecks();
    // Runs the exit check of field; false when it rejected the text and restored the old one.
    bool checkEntry(SettingField field);
    // Runs the exit check of the field being edited, if it has not run yet.
    bool checkFieldUnderEdit();
    // OK in the port window has closed the connection the settings were read on.
    void forgetConnection();
    // Ler's settings read: into the window, or reported.
    void takeSettingsRead(const SettingsRead& read);
    // Ler's and Gravar's last read: the live values once, at 72, and the readout started.
    void takeLiveOnce(const LiveWindowRead& read);
    void takeLiveRead(const LiveWindowBytes& window67);
    void takeLiveReadFailure(LinkError error);
    // The module holds block, just read: into the document, shown, and into a backup.
    void takeSettings(const SettingsBytes& block);
    // Gravar after its question: the module's block read, checked against what the window
    // holds of it, written, read back and reported; the live readout started at its end.
    shell::Flow writeSettings(SettingsBytes fromWindow);
    // Fills every field, switch and the idle speed from block, at factor 1, each with the bytes
    // it came from.
    void showSettings(const SettingsBytes& block);
    // Puts a text the user did not type into a settings field.
    void showFieldText(SettingField field, const QString& text, FieldOrigin origin = {});
    // The window's block, or, when some text does not encode, Gravar's answer to that: the
    // idle speed's message (nullopt) or the exception box (the exception thrown).
    std::optional<SettingsBytes> encodeWindowOrSayWhy();
    // Gravar's question with the list of the changes the write makes.
    QString writeConfirmation(const SettingsBytes& toWrite) const;
    // The module's settings of the Ler just done, kept in the backup folder; the status line
    // tells the backup.
    void backUpSettings();
    // The file's content with its values checked as Abrir checks them, or nullopt after a
    // message that names the file and the problem.
    std::optional<SettingsFileContent> readSettingsFileOrSayWhy(const QString& path);
    // At a Salvar with no car named, the first time only: asks for it. False when the user
    // cancelled the Salvar.
    bool askVehicleBeforeSave();
    // The status line's state, port and firmware, and the time of the Ler.
    void showLinkState();
    // The lights of bits 0 and 1 of the feature byte.
    void showLearnt();
    // The lights from the module's block read anew after a reset or a learning, the fields
    // untouched.
    void takeReread(const SettingsRead& read);
    // The four sensor fields that Ler and the periodic readout share.
    void showSensors(const SensorTexts& sensors);

    std::unique_ptr<Ui::MainWindow> ui_;
    DeviceSession& session_;
    SettingsDocument& document_;
    MainMenu menu_{};
    StatusLine* statusLine_ = nullptr;
    UserGuideWindow* userGuide_ = nullptr; // made when first shown
    PortWindow* portWindow_ = nullptr;
    ProgrammingDialog* programmingDialog_ = nullptr;
    shell::FocusTracker* focus_ = nullptr;
    int busy_ = 0;
    bool closeWhenIdle_ = false;
    // Held while the port window connects, from its first port to connectionReplaced.
    std::unique_ptr<Busy> connecting_;

    // What the field under edit showed before the user changed it, whoever wrote it there.
    QString savedFieldText_;
    // The settings field entered last whose exit check has not run yet: Alt+G presses Gravar
    // without moving the focus.
    QLineEdit* uncheckedField_ = nullptr;
    BackupStore backups_{BackupStore::defaultFolder()};
    // Where Abrir and Salvar begin: the folder of the last file opened or saved.
    QString settingsFolder_;
    // "Salvar sem dados" was chosen: Salvar asks for the car no more until a new connection.
    bool vehicleSkipped_ = false;
};
