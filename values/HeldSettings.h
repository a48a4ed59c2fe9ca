#pragma once

#include "SettingsBlock.h"

#include <optional>

// What the module at the other end holds, as far as the tool knows, and the guard that keeps a
// write from landing on a module other than the one the window was read from.

// Equal in the bytes the tool sets: the fields, the mixture correction that the programming
// dialog writes, and the switch bits 4 to 7. Bytes 1, 6 to 11 and 23 and the feature bits 0 to
// 3 are the module's own and may change under a learning or a reset; they are not compared.
bool sameToolSettings(const SettingsBytes& a, const SettingsBytes& b);

// The block a write sends: the bytes the tool sets from fromWindow, the module's own bytes as
// the read just before the write found them in moduleNow.
SettingsBytes withModuleOwnBytes(const SettingsBytes& fromWindow, const SettingsBytes& moduleNow);

// A write's read-back holds what was written, but for the feature bits 0 to 3, which the module
// moves on its own.
bool readBackAsWritten(const SettingsBytes& written, const SettingsBytes& readBack);

class HeldSettings {
public:
    // A settings read, or a write verified by reading it back: the module holds block.
    void confirm(const SettingsBytes& block);
    // A write that went out without a verified read-back: the module may hold block, or still
    // what was confirmed before.
    void mayHold(const SettingsBytes& block);
    // A new connection: whatever is at the other end has not been read.
    void forget();

    // The last read or verified write; empty before any on this connection.
    const std::optional<SettingsBytes>& confirmed() const { return confirmed_; }
    // What a module just read must agree with, in the bytes the tool sets, before anything is
    // written to it: the confirmed block, or the last write that may have landed.
    bool agreesWith(const SettingsBytes& moduleNow) const;

private:
    std::optional<SettingsBytes> confirmed_;
    std::optional<SettingsBytes> unconfirmed_;
};
