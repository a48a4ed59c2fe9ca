#pragma once

#include "FieldOrigin.h"
#include "HeldSettings.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"
#include "VehicleRecord.h"

#include <QObject>
#include <QString>
#include <QTime>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

// What the main window edits and what the tool knows of the module at the other end, in one
// place: each field's text and the bytes the tool put it there from, the idle speed and the RPM
// factor, the switch bits, which of them are edited and not written, the vehicle record, the
// connection the module answered on, what it holds as last read or verified, the block whose
// bytes no field shows (Gravar and Salvar keep them), the learnt bits, and how the link to it
// stands. The windows show it and change it only through these calls; what follows from a
// change (the edits, the link's state) is worked out here and announced.
class SettingsDocument : public QObject {
    Q_OBJECT
public:
    // The port a module answered the version query on, and its firmware ("2.7").
    struct Connection {
        QString port;
        QString firmware;
    };
    // What the window shows and the module does not hold: edited, or opened from a file, and
    // not written.
    struct Edits {
        std::bitset<AllSettingFields.size()> fields;
        bool idleSpeed = false;
        std::uint8_t switches = 0; // feature bits
        bool any() const { return fields.any() || idleSpeed || switches != 0; }
        bool field(SettingField f) const { return fields[static_cast<std::size_t>(f)]; }
        friend bool operator==(const Edits&, const Edits&) = default;
    };
    // The block Gravar would write for what the document shows, and the values whose texts do
    // not encode, in Gravar's order (nullopt: the idle speed); their bytes are left as the block
    // has them.
    struct Encoded {
        SettingsBytes block{};
        std::vector<std::optional<SettingField>> unencodable;
    };
    // How a block read anew after a reset or a learning was taken.
    enum class Reread {
        Adopted,     // the module holds it: it is what the window holds of the module now
        NotCompared, // no Ler on this connection: only the lights take it
        OtherModule, // it disagrees in the bytes the tool sets: another module is attached
    };
    // The link as the status line tells it.
    enum class LinkState { NotConnected, Connected, SettingsRead, LinkLost };

    explicit SettingsDocument(QObject* parent = nullptr);

    // --- The connection and the link ---

    // A module answered on port: whatever was read before may be another car's, and is not
    // written to this one; values read from a module before are shown as the previous
    // module's until a Ler.
    void connect(const QString& port, const QString& firmware);
    // The port was closed, or nothing answered on it.
    void disconnect();
    // The port is open or closed as the last exchange left it: a device found gone closes it.
    void setPortOpen(bool open);
    const std::optional<Connection>& connection() const { return connection_; }
    bool portOpen() const { return portOpen_; }
    // The connection, while its port is open.
    std::optional<Connection> openConnection() const;
    // An exchange with the module went unanswered: the settings read before are not vouched
    // for (Gravar waits for a Ler), and the link is shown lost until the module answers.
    void exchangeFailed();
    // The periodic live readout failed: as exchangeFailed, and nothing is programmed until a
    // Ler.
    void liveReadoutFailed();
    // A live read answered after a Ler or a write: the link works, the live values are this
    // module's.
    void liveAnswered();
    LinkState linkState() const;
    // What the operation buttons may do now.
    bool mayRead() const { return connection_.has_value(); }
    bool mayWrite() const { return connection_ && settingsRead_ && !failedSinceRead_; }
    bool mayProgram() const { return connection_ && !liveLost_; }
    // The live values shown are the module's as read after its settings.
    bool liveInStep() const { return liveInStep_; }
    // When the module's settings were last read on this connection.
    std::optional<QTime> readAt() const { return readAt_; }

    // --- What the module holds ---

    // A Ler, or a write read back as written: the module holds block.
    void takeRead(const SettingsBytes& block);
    // A settings file opened with no Ler on this connection: the file is all there is.
    void takeFile(const SettingsBytes& block, const QString& firmware);
    // A write that went out with no verified read-back: the module may hold block.
    void takeUnconfirmedWrite(const SettingsBytes& block);
    // The mixture correction written by itself: block is the module's as read just before,
    // with it.
    void takeMixture(const SettingsBytes& block, bool verified);
    // The block read anew after a reset or a learning.
    Reread takeReread(const SettingsBytes& block);
    // A module that disagrees with what the window holds: nothing goes to it until a Ler.
    void distrust();

    // A Ler (or a verified write) on this connection, and no disagreeing module since.
    bool settingsRead() const { return settingsRead_; }
    const HeldSettings& held() const { return held_; }
    // The block the unshown bytes come from: the last read, or the file opened offline.
    const SettingsBytes& block() const { return block_; }
    // The firmware the block came from; empty when unknown.
    const QString& blockFirmware() const { return blockFirmware_; }
    // The port the block was read on; empty for a file.
    const QString& blockPort() const { return blockPort_; }
    // The window shows what a module read on an earlier connection held.
    bool showsPreviousModule() const { return previousModule_; }
    // The feature byte the learnt lights show, as last read.
    std::uint8_t learnt() const { return learnt_; }

    // --- What the window shows ---

    const QString& fieldText(SettingField field) const { return texts_[index(field)]; }
    // The installer's text: encoded anew unless it is the one the tool put there.
    void editFieldText(SettingField field, const QString& text);
    // A text the tool puts into field, decoded from the bytes origin records (none: a text to be
    // encoded).
    void showFieldText(SettingField field, const QString& text, FieldOrigin origin);
    const FieldOrigin& origin(SettingField field) const { return origins_[index(field)]; }

    const QString& idleSpeedText() const { return idleSpeedText_; }
    // A step of the installer's: encoded anew.
    void editIdleSpeed(const QString& text);
    void showIdleSpeed(const QString& text, FieldOrigin origin);
    const FieldOrigin& idleSpeedOrigin() const { return idleSpeedOrigin_; }
    // The factor every engine speed shown is divided by, as its field holds it ("1").
    const QString& engineSpeedFactorText() const { return engineSpeedFactorText_; }
    std::optional<std::int32_t> engineSpeedFactor() const;
    void setEngineSpeedFactor(const QString& text);

    // The switch bits as the window shows them.
    std::uint8_t featureFlags() const { return featureFlags_; }
    void setFeatureFlags(std::uint8_t flags);

    // Fills every field, the switches and the idle speed from block, at factor 1, each with its
    // origin. Numbers are written and read with the user's decimal separator.
    void showSettings(const SettingsBytes& block);
    Encoded encoded() const;

    // What the window's values are compared with to tell its edits: what the module holds as
    // far as the tool knows, or, after a new connection, the earlier module's values the window
    // still shows, so that a Ler still asks before replacing what was typed over them.
    std::optional<SettingsBytes> editBaseline() const;
    const Edits& edits() const { return edits_; }
    bool hasUnwrittenChanges() const { return edits_.any(); }

    // --- The car ---

    // The car the window's settings belong to, as the installer confirmed it or a file named it;
    // never an empty record. A Ler on a connection whose car nobody confirmed drops it: the
    // window shows that module's settings then, and the car they came with is not known.
    const std::optional<VehicleRecord>& vehicle() const { return vehicle_; }
    // A file opened names the settings' car (nullopt: none); it is the module's car only when it
    // is the one confirmed for this connection already.
    void setVehicle(std::optional<VehicleRecord> vehicle);
    // The installer confirmed the car (Dados do veículo): with a module connected, it is that
    // module's car until the next connection.
    void confirmVehicle(std::optional<VehicleRecord> vehicle);
    // The car confirmed for the module on this connection, which a Ler's backup carries.
    std::optional<VehicleRecord> moduleVehicle() const;

Q_SIGNALS:
    void fieldTextChanged(SettingField field);
    void idleSpeedChanged();
    void engineSpeedFactorChanged();
    void featureFlagsChanged();
    void editsChanged();
    // The connection, the link, what the module holds or its learnt bits.
    void moduleChanged();

private:
    static std::size_t index(SettingField field) { return static_cast<std::size_t>(field); }
    // Works the edits out anew after anything they depend on changed.
    void refreshEdits();

    std::optional<Connection> connection_;
    bool portOpen_ = false;
    bool settingsRead_ = false;
    bool failedSinceRead_ = false; // an exchange failed since the last read
    bool linkLost_ = false;        // and the module has not answered since
    bool liveLost_ = false;        // the periodic readout failed since the last read
    bool liveInStep_ = false;
    std::optional<QTime> readAt_;
    HeldSettings held_;
    SettingsBytes block_{};
    QString blockFirmware_;
    QString blockPort_;
    bool previousModule_ = false;
    std::uint8_t learnt_ = 0;

    std::array<QString, AllSettingFields.size()> texts_{};
    std::array<FieldOrigin, AllSettingFields.size()> origins_{};
    QString idleSpeedText_;
    FieldOrigin idleSpeedOrigin_;
    QString engineSpeedFactorText_ = QStringLiteral("1");
    std::uint8_t featureFlags_ = 0;
    Edits edits_;

    std::optional<VehicleRecord> vehicle_;
    bool vehicleConfirmed_ = false;
};
