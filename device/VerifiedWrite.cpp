/*
 * Writes to the module in four awaited steps: read its block, compare it with what is held, write,
 * read back. verifiedWrite keeps that order and ends at the first step that fails, with a result
 * telling how far it came. What differs between the whole block and the single mixture byte sits
 * in two target types, which build the block, send it, read it back and judge the match.
 */
#include "VerifiedWrite.h"

#include "DeviceSession.h"
#include "FutureCoroutine.h"

#include <utility>

namespace {

using namespace verified_write;

// Gravar's: the whole block.
struct WholeBlock {
    SettingsBytes fromWindow;

    SettingsBytes blockFor(const SettingsBytes& moduleNow) const
    {
        // Built from the block read moments ago, so the write does not put stale values over the
        // module's own bytes.
        return withModuleOwnBytes(fromWindow, moduleNow);
    }
    QFuture<RequestOutcome> write(DeviceSession& session, const SettingsBytes& block) const
    {
        return session.writeSettings(block);
    }
    QFuture<SettingsRead> readBack(DeviceSession& session, const SettingsBytes&) const
    {
        return session.readSettings();
    }
    bool asWritten(const SettingsBytes& written, const SettingsBytes& readBack) const
    {
        return readBackAsWritten(written, readBack);
    }
};

// The programming dialog's: the mixture byte of the module's block.
struct MixtureByte {
    std::function<std::uint8_t(const SettingsBytes&)> mixtureFor;

    SettingsBytes blockFor(const SettingsBytes& moduleNow) const
    {
        SettingsBytes block = moduleNow;
        // The caller's function is asked only now, since its answer may depend on the block just
        // read.
        block[settings::MixtureCorrection] = mixtureFor(moduleNow);
        return block;
    }
    QFuture<RequestOutcome> write(DeviceSession& session, const SettingsBytes& block) const
    {
        return session.writeMixture(block[settings::MixtureCorrection]);
    }
    // The written block with the byte read back in the mixture's place.
    static QFuture<SettingsRead> readBack(DeviceSession& session, SettingsBytes block)
    {
        const MixtureRead read = co_await session.readMixture(block[settings::MixtureCorrection]);
        SettingsRead result;
        // Copies just the RequestOutcome part, so success or error passes through while bytes is
        // filled in only after a good read.
        static_cast<RequestOutcome&>(result) = read;
        if (read.ok) {
            block[settings::MixtureCorrection] = read.bytes;
            result.bytes = block;
        }
        co_return result;
    }
    bool asWritten(const SettingsBytes& written, const SettingsBytes& readBack) const
    {
        // Whole blocks can be compared here because the read-back is a copy of the written block
        // with one byte replaced: only the mixture can differ.
        return written == readBack;
    }
};

// A target supplies blockFor, write, readBack and asWritten. held and target are taken by value
// because the coroutine goes on after its caller has returned; session is a reference and must
// outlive the job.
template <typename Target>
QFuture<VerifiedWriteResult> verifiedWrite(DeviceSession& session, HeldSettings held, Target target)
{
    const SettingsRead before = co_await session.readSettings();
    if (!before.ok)
        co_return NotRead{before.error};
    // Checked before anything is sent, so a disagreeing module ends the job untouched.
    if (!held.agreesWith(before.bytes))
        co_return ModuleChanged{};
    const SettingsBytes block = target.blockFor(before.bytes);
    // A failed write does not prove the module kept its old bytes, so the block goes into the
    // result as what it may hold; false says the write itself was not confirmed.
    if (const RequestOutcome written = co_await target.write(session, block); !written.ok)
        co_return Unconfirmed{written.error, block, false};
    const SettingsRead readBack = co_await target.readBack(session, block);
    // True here: the write was answered, and only the check of it failed.
    if (!readBack.ok)
        co_return Unconfirmed{readBack.error, block, true};
    if (!target.asWritten(block, readBack.bytes))
        co_return ReadBackDiffers{block, readBack.bytes};
    // Carries the block as read back, not as sent, since the two may differ in bytes that
    // asWritten accepts.
    co_return Written{readBack.bytes};
}

} // namespace

QFuture<VerifiedWriteResult> writeSettingsVerified(DeviceSession& session, HeldSettings held,
                                                   SettingsBytes fromWindow)
{
    return verifiedWrite(session, std::move(held), WholeBlock{fromWindow});
}

QFuture<VerifiedWriteResult>
writeMixtureVerified(DeviceSession& session, HeldSettings held,
                     std::function<std::uint8_t(const SettingsBytes& moduleNow)> mixtureFor)
{
    return verifiedWrite(session, std::move(held), MixtureByte{std::move(mixtureFor)});
}
