#pragma once

#include "FieldOrigin.h"
#include "HeldSettings.h"
#include "SettingsBlock.h"
#include "SettingsCodec.h"
#include "VehicleRecord.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

// What the tool knows of the module at the other end and of the settings the main window shows
// from it: the connection the module answered on, what it holds as last read or verified, the
// block whose bytes the window does not show (Gravar and Salvar keep them), the learnt bits, and
// for each field the text the tool put there and the bytes it came from. The windows show it and
// change it only through these calls; the field texts themselves are the window's.
class ModuleModel {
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
        friend bool operator==(const Edits&, const Edits&) = default;
    };
    // How a block read anew after a reset or a learning was taken.
    enum class Reread {
        Adopted,     // the module holds it: it is what the window holds of the module now
        NotCompared, // no Ler on this connection: only the lights take it
        OtherModule, // it disagrees in the bytes the tool sets: another module is attached
    };

    // A module answered on port: whatever was read before may be another car's, and is not
    // written to this one; values read from a module before are shown as the previous
    // module's until a Ler.
    void connect(const QString& port, const QString& firmware);
    // The port was closed, or nothing answered on it.
    void disconnect();
    const std::optional<Connection>& connection() const { return connection_; }

    // A Ler, or a write read back as written: the module holds block.
    void takeRead(const SettingsBytes& block);
    // A settings file opened with no Ler on this connection: the file is all there is.
    void takeFile(const SettingsBytes& block, const QString& firmware);
    // A write that went out with no verified read-back: the module may hold block.
    void takeUnconfirmedWrite(const SettingsBytes& block) { held_.mayHold(block); }
    // The mixture correction written by itself: block is the module's as read just before,
    // with it.
    void takeMixture(const SettingsBytes& block, bool verified);
    // The block read anew after a reset or a learning.
    Reread takeReread(const SettingsBytes& block);
    // A module that disagrees with what the window holds: nothing goes to it until a Ler.
    void distrust() { settingsRead_ = false; }

    // A Ler (or a verified write) on this connection, and no disagreeing module since.
    bool settingsRead() const { return settingsRead_; }
    const HeldSettings& held() const { return held_; }
    // The block the window's unshown bytes come from: the last read, or the file opened offline.
    const SettingsBytes& block() const { return block_; }
    // The firmware the block came from; empty when unknown.
    const QString& blockFirmware() const { return blockFirmware_; }
    // The port the block was read on; empty for a file.
    const QString& blockPort() const { return blockPort_; }
    // The window shows what a module read on an earlier connection held.
    bool showsPreviousModule() const { return previousModule_; }
    // The feature byte the learnt lights show, as last read.
    std::uint8_t learnt() const { return learnt_; }

    // What the window's values are compared with to tell its edits: what the module holds as
    // far as the tool knows, or, after a new connection, the earlier module's values the window
    // still shows, so that a Ler still asks before replacing what was typed over them.
    std::optional<SettingsBytes> editBaseline() const;
    const Edits& edits() const { return edits_; }
    void setEdits(const Edits& edits) { edits_ = edits; }
    bool hasUnwrittenChanges() const { return edits_.any(); }

    // The switch bits as the window shows them.
    std::uint8_t featureFlags() const { return featureFlags_; }
    void setFeatureFlags(std::uint8_t flags) { featureFlags_ = flags; }

    // What the tool put into each field, and into the idle speed; an edited text is encoded
    // anew.
    const FieldOrigin& origin(SettingField field) const
    {
        return origins_[static_cast<std::size_t>(field)];
    }
    void setOrigin(SettingField field, FieldOrigin origin)
    {
        origins_[static_cast<std::size_t>(field)] = std::move(origin);
    }
    const FieldOrigin& idleSpeedOrigin() const { return idleSpeedOrigin_; }
    void setIdleSpeedOrigin(FieldOrigin origin) { idleSpeedOrigin_ = std::move(origin); }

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

private:
    std::optional<Connection> connection_;
    bool settingsRead_ = false;
    HeldSettings held_;
    SettingsBytes block_{};
    QString blockFirmware_;
    QString blockPort_;
    bool previousModule_ = false;
    Edits edits_;
    std::uint8_t learnt_ = 0;
    std::uint8_t featureFlags_ = 0;
    std::array<FieldOrigin, AllSettingFields.size()> origins_{};
    FieldOrigin idleSpeedOrigin_;
    std::optional<VehicleRecord> vehicle_;
    bool vehicleConfirmed_ = false;
};
