#include "ModuleModel.h"

void ModuleModel::connect(const QString& port, const QString& firmware)
{
    connection_ = Connection{port, firmware};
    settingsRead_ = false;
    vehicleConfirmed_ = false; // the last car's record never moves to another module
    held_.forget();
    previousModule_ = !blockPort_.isEmpty();
}

void ModuleModel::disconnect()
{
    connection_.reset();
    settingsRead_ = false;
    vehicleConfirmed_ = false;
    held_.forget();
}

std::optional<SettingsBytes> ModuleModel::editBaseline() const
{
    if (held_.confirmed())
        return held_.confirmed();
    if (previousModule_)
        return block_;
    return std::nullopt;
}

void ModuleModel::takeRead(const SettingsBytes& block)
{
    block_ = block;
    blockFirmware_ = connection_ ? connection_->firmware : QString();
    blockPort_ = connection_ ? connection_->port : QString();
    previousModule_ = false;
    learnt_ = block[settings::FeatureByte];
    settingsRead_ = true;
    held_.confirm(block);
    if (!vehicleConfirmed_)
        vehicle_.reset();
}

void ModuleModel::takeFile(const SettingsBytes& block, const QString& firmware)
{
    block_ = block;
    blockFirmware_ = firmware;
    blockPort_.clear();
    previousModule_ = false;
    // What the edited marks compare with until a Ler; Gravar stays off.
    held_.confirm(block);
}

void ModuleModel::takeMixture(const SettingsBytes& block, bool verified)
{
    // Gravar writes the mixture the window's block holds: without this one it would put the
    // old one back.
    block_[settings::MixtureCorrection] = block[settings::MixtureCorrection];
    if (verified)
        held_.confirm(block);
    else
        held_.mayHold(block);
}

ModuleModel::Reread ModuleModel::takeReread(const SettingsBytes& block)
{
    // A reset or a learning moves the module's own bytes, never those the tool sets.
    learnt_ = block[settings::FeatureByte];
    if (!settingsRead_)
        return Reread::NotCompared;
    if (!held_.agreesWith(block)) {
        distrust();
        return Reread::OtherModule;
    }
    block_ = block;
    held_.confirm(block);
    return Reread::Adopted;
}

namespace {

std::optional<VehicleRecord> namingACar(std::optional<VehicleRecord> vehicle)
{
    return vehicle && !vehicle->isEmpty() ? std::move(vehicle) : std::nullopt;
}

} // namespace

void ModuleModel::setVehicle(std::optional<VehicleRecord> vehicle)
{
    vehicle = namingACar(std::move(vehicle));
    vehicleConfirmed_ = vehicleConfirmed_ && vehicle == vehicle_;
    vehicle_ = std::move(vehicle);
}

void ModuleModel::confirmVehicle(std::optional<VehicleRecord> vehicle)
{
    vehicle_ = namingACar(std::move(vehicle));
    vehicleConfirmed_ = connection_.has_value();
}

std::optional<VehicleRecord> ModuleModel::moduleVehicle() const
{
    return vehicleConfirmed_ ? vehicle_ : std::nullopt;
}
