/*
 * Turns a settings block and what is known about its origin into JSON text and back, and reports a
 * rejected file as a problem whose reason completes a sentence about it. Writing keeps the raw
 * bytes as hex in "settings", the part that reading restores them from, beside readable "fields"
 * that reading passes over. Parsing checks size, JSON syntax, repeated keys, format, version,
 * settings and vehicle in that order, and the first failure ends it. Ranges are left to
 * refuseOutOfRange, a separate step that takes a finished reading and may turn it into a problem.
 */
#include "SettingsFile.h"

#include "JsonDuplicateKeys.h"
#include "RefusedValues.h"

#include "NumberText.h"
#include "SettingRules.h"
#include "SettingsCodec.h"
#include "VehicleParts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>

namespace {

const QString FormatName = QStringLiteral("zelvo-settings");
// Two hex digits for each byte, so the 25 setting bytes take 50 digits.
constexpr qsizetype SettingsDigits = 2 * SettingsBlockSize;

using Kind = SettingsFileProblem::Kind;

QString settingsHex(const SettingsBytes& settings)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(settings.data()), settings.size())
            .toHex()
            .toUpper());
}

// Gives the bytes only for a JSON string of exactly SettingsDigits hex digits in either case; a
// number, a missing key or a string with spaces between the bytes gives nullopt.
std::optional<SettingsBytes> settingsFromHex(const QJsonValue& value)
{
    const QString text = value.toString();
    if (!value.isString() || text.size() != SettingsDigits)
        return std::nullopt;
    const auto isHexDigit = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    // QByteArray::fromHex skips characters that are not hex digits instead of failing, so without
    // this check a bad digit would shift or shorten the bytes unnoticed.
    if (!std::all_of(text.begin(), text.end(), [&](QChar c) { return isHexDigit(c.unicode()); }))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    SettingsBytes settings{};
    // The checks above guarantee exactly SettingsBlockSize bytes here; a longer result would
    // overrun the array.
    std::copy(bytes.begin(), bytes.end(), settings.begin());
    return settings;
}

// Builds the readable half of the file. Every value is text with its unit after a space, so
// decimalPoint affects only this object and never the hex digits that are read back.
QJsonObject shownFields(const SettingsBytes& settings, QChar decimalPoint)
{
    // The unit of a setting can depend on the feature switches, so this byte is needed for the
    // units as well as for the on and off entries below.
    const std::uint8_t features = settings[settings::FeatureByte];
    const auto withUnit = [](const QString& value, const QString& unit) {
        return QJsonValue(value + u' ' + unit);
    };
    QJsonObject fields;
    for (const SettingField field : AllSettingFields)
        fields.insert(
            QString::fromUtf8(settingRule(field).name),
            withUnit(readSetting(field, settings, decimalPoint), shownUnit(field, features)));
    fields.insert(QString::fromUtf8(IdleSpeedName),
                  withUnit(readIdleSpeed(settings, 1), QString::fromUtf8(IdleSpeedUnit)));
    for (const FeatureName& s : SwitchNames)
        fields.insert(QString::fromUtf8(s.name),
                      (features & s.bit) ? QStringLiteral("ligado") : QStringLiteral("desligado"));
    return fields;
}

QJsonObject vehicleObject(const VehicleRecord& vehicle)
{
    QJsonObject object;
    // VehicleParts pairs each JSON key with a pointer to the record's member. Writing and reading
    // both walk this table, so a part added there is handled in both directions. Empty parts are
    // written too, as empty strings.
    for (const VehiclePart& part : VehicleParts)
        object.insert(QString::fromLatin1(part.key), vehicle.*part.member);
    return object;
}

// The record a file's "vehicle" holds (nullopt for one with every part empty), or why it is
// refused. A part it lacks is empty; keys it does not know are ignored, as in the file itself.
std::variant<std::optional<VehicleRecord>, SettingsFileProblem>
vehicleFromJson(const QJsonValue& value)
{
    const auto refused = [](const QString& why) {
        return SettingsFileProblem{
            Kind::BadVehicle,
            QStringLiteral("tem dados do veículo (\"vehicle\") inválidos: %1.").arg(why)};
    };
    if (!value.isObject())
        return refused(QStringLiteral("não são um objeto"));
    const QJsonObject object = value.toObject();
    VehicleRecord vehicle;
    for (const VehiclePart& part : VehicleParts) {
        const QJsonValue text = object.value(QString::fromLatin1(part.key));
        const QString label = QString::fromUtf8(part.label);
        // Only an absent key counts as an empty part. An explicit null is a value of its own and
        // is refused by the next check as not being text.
        if (text.isUndefined())
            continue;
        if (!text.isString())
            return refused(QStringLiteral("%1 (\"%2\") não é um texto")
                               .arg(label, QString::fromLatin1(part.key)));
        if (const QString problem = vehiclePartProblem(part, text.toString()); !problem.isEmpty())
            return refused(QStringLiteral("%1 (\"%2\") %3")
                               .arg(label, QString::fromLatin1(part.key), problem));
        vehicle.*part.member = text.toString();
    }
    // An object with no known key, or with only empty texts, reads the same as a file without
    // "vehicle", which matches the writer leaving out an empty record.
    if (vehicle.isEmpty())
        return std::nullopt;
    return vehicle;
}

} // namespace

QByteArray writeSettingsFile(const SettingsFileContent& content, QChar decimalPoint)
{
    // An explicit offset, also for local time, so that the time stays unambiguous elsewhere.
    const QDateTime savedAt = content.savedAt.toOffsetFromUtc(content.savedAt.offsetFromUtc());
    // QJsonObject keeps its keys sorted, so the order in this list does not reach the file:
    // "fields" and "firmware" come before "format".
    QJsonObject file{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("formatVersion"), SettingsFileVersion},
        {QStringLiteral("savedAt"), savedAt.toString(Qt::ISODate)},
        {QStringLiteral("firmware"),
         content.firmware ? QJsonValue(*content.firmware) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("port"), content.port},
        {QStringLiteral("settings"), settingsHex(content.settings)},
        {QStringLiteral("fields"), shownFields(content.settings, decimalPoint)},
    };
    // Readers before the record ignore the key, as any they do not know: the version stays.
    if (content.vehicle && !content.vehicle->isEmpty())
        file.insert(QStringLiteral("vehicle"), vehicleObject(*content.vehicle));
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

SettingsFileReading parseSettingsFile(const QByteArray& bytes)
{
    // Exactly 65536 bytes still pass; 65537 are refused before any parsing is done.
    if (static_cast<std::size_t>(bytes.size()) > SettingsFileSizeLimit)
        return SettingsFileProblem{Kind::TooLarge,
                                   QStringLiteral("é grande demais para um arquivo de ajustes "
                                                  "(mais de 64 KiB).")};
    // Editors on some systems put a byte order mark in front of UTF-8.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return SettingsFileProblem{Kind::NotJson,
                                   QStringLiteral("não é um arquivo JSON válido (erro na "
                                                  "posição %1).")
                                       .arg(error.offset)};
    // Which of the values would hold is up to the parser; the file is refused instead.
    if (const std::optional<DuplicateKey> duplicate = firstDuplicateKey(text))
        return SettingsFileProblem{
            Kind::DuplicateKey,
            duplicate->within.isEmpty()
                ? QStringLiteral("tem a chave \"%1\" repetida.").arg(duplicate->key)
                : QStringLiteral("tem a chave \"%1\" repetida em \"%2\".")
                      .arg(duplicate->key, duplicate->within)};
    // For a document that is an array, object() gives an empty object, so looking up keys in it is
    // harmless and the isObject test decides.
    const QJsonObject file = document.object();
    if (!document.isObject() || file.value(QStringLiteral("format")).toString() != FormatName)
        return SettingsFileProblem{
            Kind::OtherFormat, QStringLiteral("não é um arquivo de ajustes do Zelvo Programável.")};

    const QJsonValue version = file.value(QStringLiteral("formatVersion"));
    // The newer version is tested before the general mismatch so that the user learns a later
    // program is needed. A version of 2 ends here, while 0, a missing version or the text "1"
    // falls through to the next check.
    if (version.isDouble() && version.toDouble() > SettingsFileVersion)
        return SettingsFileProblem{
            Kind::NewerFormat,
            QStringLiteral("foi salvo num formato mais novo (versão %1); este programa "
                           "lê a versão %2.")
                .arg(formatGeneral(version.toDouble(), u'.'))
                .arg(SettingsFileVersion)};
    if (!version.isDouble() || version.toDouble() != SettingsFileVersion)
        return SettingsFileProblem{
            Kind::OtherFormat,
            QStringLiteral("não é um arquivo de ajustes do Zelvo Programável (versão "
                           "do formato ausente ou inválida).")};

    const std::optional<SettingsBytes> settings =
        settingsFromHex(file.value(QStringLiteral("settings")));
    if (!settings)
        return SettingsFileProblem{Kind::BadSettings,
                                   QStringLiteral("tem ajustes (\"settings\") que não são "
                                                  "exatamente 50 dígitos hexadecimais.")};
    SettingsFileContent content;
    // A missing key is the normal case of a file without a car. A "vehicle" that is null is not
    // undefined, so it goes to vehicleFromJson and is refused as no object.
    if (const QJsonValue vehicle = file.value(QStringLiteral("vehicle")); !vehicle.isUndefined()) {
        auto record = vehicleFromJson(vehicle);
        if (auto* problem = std::get_if<SettingsFileProblem>(&record))
            return std::move(*problem);
        content.vehicle = std::get<std::optional<VehicleRecord>>(std::move(record));
    }
    content.settings = *settings;
    const QJsonValue firmware = file.value(QStringLiteral("firmware"));
    // The writer stores null for an unknown firmware; that, a missing key or a value that is not
    // text leaves the optional empty.
    if (firmware.isString())
        content.firmware = firmware.toString();
    // Port and time only inform, so they cannot cause a refusal: a missing or mistyped port
    // becomes empty, and an unreadable time becomes an invalid QDateTime.
    content.port = file.value(QStringLiteral("port")).toString();
    content.savedAt =
        QDateTime::fromString(file.value(QStringLiteral("savedAt")).toString(), Qt::ISODate);
    return content;
}

SettingsFileReading refuseOutOfRange(SettingsFileReading reading, QChar decimalPoint)
{
    // A reading that is already a problem is handed back unchanged, so the first reason for a
    // refusal is kept and the result of parseSettingsFile can be passed straight in.
    const auto* content = std::get_if<SettingsFileContent>(&reading);
    if (!content)
        return reading;
    const QStringList refused = refusedValues(content->settings, decimalPoint);
    if (refused.isEmpty())
        return reading;
    // The reason spans several lines: the introduction, then one line for each entry of the
    // refused list.
    return SettingsFileProblem{Kind::RefusedValue,
                               QStringLiteral("tem valores que os campos recusariam:\n") +
                                   refused.join(u'\n')};
}
