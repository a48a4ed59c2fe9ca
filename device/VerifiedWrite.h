#pragma once

// The verified write, one job for Gravar's block and for the programming dialog's mixture: the
// module's block is read first, and nothing goes to a module that does not agree with what the
// window holds of it; what is written takes the module's own bytes from that read, and counts
// as written only when it reads back as written. The windows show the result.

#include "DeviceResults.h"
#include "HeldSettings.h"
#include "SettingsBlock.h"

#include <QFuture>

#include <cstdint>
#include <functional>
#include <variant>

class DeviceSession;

namespace verified_write {

// The module's block does not agree with what the window holds of it: nothing was written.
struct ModuleChanged {
    friend bool operator==(const ModuleChanged&, const ModuleChanged&) = default;
};
// The read before the write failed: nothing was written.
struct NotRead {
    LinkError error;

    friend bool operator==(const NotRead&, const NotRead&) = default;
};
// No confirmation came: the module may hold mayHold, or still what it held before.
struct Unconfirmed {
    LinkError error;
    SettingsBytes mayHold;
    bool writeAnswered; // only the read-back went unanswered

    friend bool operator==(const Unconfirmed&, const Unconfirmed&) = default;
};
// The module answered the write but holds readBack, which is not what was written.
struct ReadBackDiffers {
    SettingsBytes written;
    SettingsBytes readBack;

    friend bool operator==(const ReadBackDiffers&, const ReadBackDiffers&) = default;
};
// The module holds what was written, as read back.
struct Written {
    SettingsBytes readBack;

    friend bool operator==(const Written&, const Written&) = default;
};

} // namespace verified_write

using VerifiedWriteResult = std::variant<verified_write::ModuleChanged, verified_write::NotRead,
                                         verified_write::Unconfirmed,
                                         verified_write::ReadBackDiffers, verified_write::Written>;

// Gravar: the bytes the tool sets from fromWindow, the module's own as the read found them,
// written whole and read back whole; both reads carry zeros.
QFuture<VerifiedWriteResult> writeSettingsVerified(DeviceSession& session, HeldSettings held,
                                                   SettingsBytes fromWindow);

// The mixture correction alone, its byte from mixtureFor at the module's block as read (its
// correction limit), written and read back as one byte. The result's blocks are the module's
// block with the mixture written, or read back.
QFuture<VerifiedWriteResult>
writeMixtureVerified(DeviceSession& session, HeldSettings held,
                     std::function<std::uint8_t(const SettingsBytes& moduleNow)> mixtureFor);
