/*
 * Keeps the window's texts beside the module's bytes and works out from the two what is edited,
 * and how the link stands. Bytes arrive through the take functions, which record them in held_, in
 * block_ or in both; showSettings turns a block into texts, and encoded lays the texts back over
 * block_. Taking a block does not fill the fields: that needs showSettings as well. Changes that
 * bear on the comparison end in refreshEdits, which encodes the window again and sets it against
 * editBaseline. The link is kept as separate flags, which linkState ranks into one answer.
 */
#include "SettingsDocument.h"

#include "NumberText.h"
#include "SettingsStore.h"

#include <span>

SettingsDocument::SettingsDocument(QObject* parent) : QObject(parent) {}

void SettingsDocument::connect(const QString& port, const QString& firmware)
{
    connection_ = Connection{port, firmware};
    portOpen_ = true;
    settingsRead_ = false;
    failedSinceRead_ = false;
    linkLost_ = false;
    liveLost_ = false;
    liveInStep_ = false;
    readAt_.reset();
    vehicleConfirmed_ = false; // the last car's record never moves to another module
    held_.forget();
    // Only takeRead records a port and takeFile clears it, so a block from a file is not taken for
    // an earlier module's. It has to be set before refreshEdits, whose baseline falls back on
    // block_ when this is true.
    previousModule_ = !blockPort_.isEmpty();
    refreshEdits();
    Q_EMIT moduleChanged();
}

void SettingsDocument::disconnect()
{
    // linkLost_ and failedSinceRead_ may stay set: linkState and mayWrite ask for a connection
    // first, and connect clears both.
    connection_.reset();
    portOpen_ = false;
    settingsRead_ = false;
    liveInStep_ = false;
    vehicleConfirmed_ = false;
    held_.forget();
    refreshEdits();
    Q_EMIT moduleChanged();
}

// connection_ outlives a closed port: mayRead stays true, while openConnection gives nothing until
// the port is open again.
void SettingsDocument::setPortOpen(bool open)
{
    if (open == portOpen_)
        return;
    portOpen_ = open;
    Q_EMIT moduleChanged();
}

std::optional<SettingsDocument::Connection> SettingsDocument::openConnection() const
{
    return portOpen_ ? connection_ : std::nullopt;
}

void SettingsDocument::exchangeFailed()
{
    // The two flags end differently. A live answer clears linkLost_, but failedSinceRead_ lasts
    // until takeRead or connect, so writing stays off even when the link works again.
    failedSinceRead_ = true;
    linkLost_ = true;
    Q_EMIT moduleChanged();
}

void SettingsDocument::liveReadoutFailed()
{
    // Set before exchangeFailed, which sends the one signal for all of these flags.
    liveLost_ = true;
    liveInStep_ = false;
    exchangeFailed();
}

void SettingsDocument::liveAnswered()
{
    linkLost_ = false;
    liveInStep_ = true;
    Q_EMIT moduleChanged();
}

SettingsDocument::LinkState SettingsDocument::linkState() const
{
    if (!connection_)
        return LinkState::NotConnected;
    if (linkLost_)
        return LinkState::LinkLost;
    // After a Ler, a failed exchange and then a live answer this gives Connected, not
    // SettingsRead, as failedSinceRead_ is still set.
    return settingsRead_ && !failedSinceRead_ ? LinkState::SettingsRead : LinkState::Connected;
}

std::optional<SettingsBytes> SettingsDocument::editBaseline() const
{
    if (held_.confirmed())
        return held_.confirmed();
    if (previousModule_)
        return block_;
    return std::nullopt;
}

void SettingsDocument::takeRead(const SettingsBytes& block)
{
    block_ = block;
    blockFirmware_ = connection_ ? connection_->firmware : QString();
    blockPort_ = connection_ ? connection_->port : QString();
    previousModule_ = false;
    learnt_ = block[settings::FeatureByte];
    settingsRead_ = true;
    failedSinceRead_ = false;
    linkLost_ = false;
    liveLost_ = false;
    readAt_ = QTime::currentTime();
    // The baseline has to be in place before refreshEdits compares with it.
    held_.confirm(block);
    if (!vehicleConfirmed_)
        vehicle_.reset();
    refreshEdits();
    Q_EMIT moduleChanged();
}

void SettingsDocument::takeFile(const SettingsBytes& block, const QString& firmware)
{
    block_ = block;
    blockFirmware_ = firmware;
    // With no port recorded, a later connect does not present the file's values as a previous
    // module's. settingsRead_ is not touched here, so the call relies on there having been no Ler
    // on this connection.
    blockPort_.clear();
    previousModule_ = false;
    readAt_.reset();
    // What the edited marks compare with until a Ler; Gravar stays off.
    held_.confirm(block);
    refreshEdits();
    Q_EMIT moduleChanged();
}

void SettingsDocument::takeUnconfirmedWrite(const SettingsBytes& block)
{
    // block_ stays as it was, since it stands for bytes read or opened, not for bytes merely sent.
    held_.mayHold(block);
    refreshEdits();
}

void SettingsDocument::takeMixture(const SettingsBytes& block, bool verified)
{
    // Gravar writes the mixture the document's block holds: without this one it would put the
    // old one back.
    block_[settings::MixtureCorrection] = block[settings::MixtureCorrection];
    if (verified)
        held_.confirm(block);
    else
        held_.mayHold(block);
    refreshEdits();
}

SettingsDocument::Reread SettingsDocument::takeReread(const SettingsBytes& block)
{
    // A reset or a learning moves the module's own bytes, never those the tool sets.
    learnt_ = block[settings::FeatureByte];
    // Sent before the comparison, so the lights follow the learnt bits whatever the result; a
    // disagreeing block brings a second signal from distrust.
    Q_EMIT moduleChanged();
    if (!settingsRead_)
        return Reread::NotCompared;
    if (!held_.agreesWith(block)) {
        distrust();
        return Reread::OtherModule;
    }
    // The texts are left alone: what the installer typed survives and is now compared with the new
    // bytes.
    block_ = block;
    held_.confirm(block);
    refreshEdits();
    return Reread::Adopted;
}

void SettingsDocument::distrust()
{
    // Always told by a read the module answered.
    settingsRead_ = false;
    linkLost_ = false;
    liveInStep_ = false;
    Q_EMIT moduleChanged();
}

void SettingsDocument::editFieldText(SettingField field, const QString& text)
{
    // The origin stays recorded, so typing the tool's own text back counts as untouched. A slot
    // that hands the same text back while the signal below is handled ends at this check.
    if (texts_[index(field)] == text)
        return;
    texts_[index(field)] = text;
    Q_EMIT fieldTextChanged(field);
    refreshEdits();
}

void SettingsDocument::showFieldText(SettingField field, const QString& text, FieldOrigin origin)
{
    // Not skipped when the text is the same, as other bytes may read as that text and the origin
    // must follow them.
    origins_[index(field)] = std::move(origin);
    texts_[index(field)] = text;
    Q_EMIT fieldTextChanged(field);
    refreshEdits();
}

void SettingsDocument::editIdleSpeed(const QString& text)
{
    if (idleSpeedText_ != text)
        showIdleSpeed(text, {});
}

void SettingsDocument::showIdleSpeed(const QString& text, FieldOrigin origin)
{
    idleSpeedOrigin_ = std::move(origin);
    idleSpeedText_ = text;
    Q_EMIT idleSpeedChanged();
    refreshEdits();
}

std::optional<std::int32_t> SettingsDocument::engineSpeedFactor() const
{
    return parseInteger(engineSpeedFactorText_);
}

void SettingsDocument::setEngineSpeedFactor(const QString& text)
{
    if (engineSpeedFactorText_ == text)
        return;
    engineSpeedFactorText_ = text;
    Q_EMIT engineSpeedFactorChanged();
    // The idle speed's text is not rescaled, but it is encoded with this factor, so its bytes may
    // now differ.
    refreshEdits();
}

void SettingsDocument::setFeatureFlags(std::uint8_t flags)
{
    if (featureFlags_ == flags)
        return;
    featureFlags_ = flags;
    Q_EMIT featureFlagsChanged();
    refreshEdits();
}

// Neither block_ nor held_ changes here, so the block should be taken first or its values may show
// as edits. Each setter refreshes the edits, so editsChanged can fire while the fields are only
// partly filled.
void SettingsDocument::showSettings(const SettingsBytes& block)
{
    // Comes first because readIdleSpeed below works with the factor in force.
    setEngineSpeedFactor(QStringLiteral("1"));
    const QChar point = userDecimalPoint();
    for (const SettingField field : AllSettingFields) {
        const QString text = readSetting(field, block, point);
        showFieldText(field, text, FieldOrigin(text, settingBytes(field, block)));
    }
    setFeatureFlags(block[settings::FeatureByte]);
    const QString idleSpeed = readIdleSpeed(block, engineSpeedFactor());
    showIdleSpeed(idleSpeed, FieldOrigin(idleSpeed, idleSpeedBytes(block)));
}

SettingsDocument::Encoded SettingsDocument::encoded() const
{
    // Over the block, whose bytes no field shows go back as the module sent them. Fields still
    // showing what the tool put there keep the bytes it came from.
    Encoded encoded{block_, {}};
    const QChar point = userDecimalPoint();
    const auto store = [&](SettingField field) {
        if (!storeSetting(field, fieldText(field), origin(field), point, encoded.block))
            encoded.unencodable.push_back(field);
    };
    // The order of these calls is the order of unencodable: if the first field, the idle speed and
    // the third field fail, it holds first field, nullopt, third field.
    store(AllSettingFields.front()); // the idle speed comes second
    if (!storeIdleSpeed(idleSpeedText_, engineSpeedFactor(), idleSpeedOrigin_, point,
                        encoded.block))
        encoded.unencodable.push_back(std::nullopt);
    for (const SettingField field : std::span(AllSettingFields).subspan(1))
        store(field);
    encoded.block[settings::FeatureByte] =
        featureByteToWrite(featureFlags_, block_[settings::FeatureByte]);
    return encoded;
}

void SettingsDocument::refreshEdits()
{
    // Compared with what the module holds as far as the tool knows: its last Ler, what the last
    // Gravar wrote, offline the file opened last, after a new connection the earlier module's
    // values. Without any, nothing is edited.
    const Encoded now = encoded();
    const std::optional<SettingsBytes> baseline = editBaseline();
    // Without a baseline the block is compared with itself, which only gives the lambda valid
    // bytes; its own baseline test makes the result false.
    const SettingsBytes before = baseline.value_or(now.block);
    const auto edited = [&](std::optional<SettingField> value, std::span<const std::uint8_t> mine,
                            std::span<const std::uint8_t> theirs) {
        // A value that does not encode keeps block_'s bytes and could pass for unchanged, so it
        // counts as edited.
        const bool unencodable = std::ranges::find(now.unencodable, value) != now.unencodable.end();
        return baseline && (unencodable || !std::ranges::equal(mine, theirs));
    };
    Edits edits;
    for (const SettingField field : AllSettingFields)
        edits.fields[index(field)] =
            edited(field, settingBytes(field, now.block), settingBytes(field, before));
    edits.idleSpeed = edited(std::nullopt, idleSpeedBytes(now.block), idleSpeedBytes(before));
    // One bit for each switch that differs: 0101 shown against 0110 held gives 0011.
    edits.switches = baseline ? featureFlags_ ^ before[settings::FeatureByte] : 0;
    if (edits == edits_)
        return;
    edits_ = edits;
    Q_EMIT editsChanged();
}

namespace {

std::optional<VehicleRecord> namingACar(std::optional<VehicleRecord> vehicle)
{
    return vehicle && !vehicle->isEmpty() ? std::move(vehicle) : std::nullopt;
}

} // namespace

void SettingsDocument::setVehicle(std::optional<VehicleRecord> vehicle)
{
    vehicle = namingACar(std::move(vehicle));
    // Compared before vehicle_ is replaced. A confirmation can be kept here but not gained; two
    // absent records also count as equal.
    vehicleConfirmed_ = vehicleConfirmed_ && vehicle == vehicle_;
    vehicle_ = std::move(vehicle);
}

void SettingsDocument::confirmVehicle(std::optional<VehicleRecord> vehicle)
{
    vehicle_ = namingACar(std::move(vehicle));
    // Confirming no car counts too. Offline the car is kept unconfirmed, and a later takeRead
    // drops it unless it is confirmed on that connection.
    vehicleConfirmed_ = connection_.has_value();
}

std::optional<VehicleRecord> SettingsDocument::moduleVehicle() const
{
    return vehicleConfirmed_ ? vehicle_ : std::nullopt;
}
