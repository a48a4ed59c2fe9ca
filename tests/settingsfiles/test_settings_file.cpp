// The settings file's text: what a saved file holds, that it reads back as saved, and each
// kind of bad file refused with its reason.

#include "SettingsFile.h"
#include "SettingsFileSamples.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using Kind = SettingsFileProblem::Kind;

// Writes the content and reads it with Qt's own JSON parser instead of parseSettingsFile, so that
// the tests see the keys and texts as they stand in the file, independently of the reader under
// test.
QJsonObject savedObject(const SettingsFileContent& content, QChar decimalPoint = u'.')
{
    // Bytes that are no JSON object give an empty object here, and the callers' comparisons with
    // expected texts then fail.
    return QJsonDocument::fromJson(writeSettingsFile(content, decimalPoint)).object();
}

// Pins the names of the top-level keys and the form of their values, which files already saved
// depend on.
TEST(SettingsFileText, HoldsTheFormatTheBytesAndWhereTheyCameFrom)
{
    const QJsonObject file = savedObject(sampleContent());
    EXPECT_EQ(file.value("format").toString(), "zelvo-settings");
    EXPECT_EQ(file.value("formatVersion").toInt(), 1);
    EXPECT_EQ(file.value("savedAt").toString(), "2026-12-16T10:22:01-03:00");
    EXPECT_EQ(file.value("firmware").toString(), "2.7");
    EXPECT_EQ(file.value("port").toString(), "ttyUSB0");
    // Two hex digits for each of the 25 bytes, in order of offset: the pair 18 at offset 14 is 24,
    // shown as 37.5 % for the mixture.
    EXPECT_EQ(file.value("settings").toString(),
              "0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE");
}

TEST(SettingsFileText, ShowsEachValueAsTheWindowWouldWithItsUnit)
{
    SettingsFileContent content = sampleContent();
    // The comma given to the writer shows up only in values with a fraction, such as "37,5 %".
    const QJsonObject fields = savedObject(content, u',').value("fields").toObject();
    // These follow from the sample bytes: 0x18 is 24 steps of 1.5625 %, or 37.5 %, and the period
    // 0xAC56 gives 850 RPM. All four switches are off although the first byte is 0x0F, because its
    // low four bits are not switches.
    const std::pair<const char*, const char*> expected[] = {
        {"Tempo Injec.", "1000 ms"},
        {"Temp. Máx. (Partida à Frio)", "20 C"},
        {"Mist. Inicial", "37,5 %"},
        {"Injeção Extra", "9,375 %"},
        {"Temp. Máx. (Aquecimento)", "35 C"},
        {"Correção Máx.", "50 %"},
        {"Temperatura Máx.", "35 C"},
        {"Variação Minima", "200 us"},
        {"Tempo Extra a 20ms", "0 %"},
        {"Tempo Ajuste", "49 s"},
        {"Valor Lambda", "450 mV"},
        {"RPM Lenta", "850 RPM"},
        {"Aquecimendo do motor", "desligado"},
        {"Aceleração Rápida", "desligado"},
        {"Lambda Lenta", "desligado"},
        {"WideBand Sensor", "desligado"},
    };
    // A key that is absent reads as an empty text, so a renamed field fails here under its
    // expected name.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(fields.value(QString::fromUtf8(name)).toString(), QString::fromUtf8(value))
            << name;
    // The loop would overlook a field that the table lacks; comparing the counts catches it.
    EXPECT_EQ(fields.size(), std::ssize(expected));

    // The wide-band switch changes the unit the window shows beside the lambda reference.
    content.settings[settings::FeatureByte] = feature::WideBand | feature::ColdEngine;
    // The feature byte was replaced as a whole, so the switches not named in it are off. Only the
    // unit beside the lambda value changes; the number stays 450.
    const QJsonObject switched = savedObject(content).value("fields").toObject();
    EXPECT_EQ(switched.value("Valor Lambda").toString(), "450 V");
    EXPECT_EQ(switched.value("WideBand Sensor").toString(), "ligado");
    EXPECT_EQ(switched.value("Aquecimendo do motor").toString(), "ligado");
    EXPECT_EQ(switched.value("Lambda Lenta").toString(), "desligado");
}

// Covers writer and reader together, both with a known firmware version and without one.
TEST(SettingsFileText, ReadsBackAsSaved)
{
    for (const std::optional<QString>& firmware :
         {std::optional<QString>("2.7"), std::optional<QString>()}) {
        SettingsFileContent saved = sampleContent();
        saved.firmware = firmware;
        // Written with a decimal comma to show that the display format does not disturb the bytes
        // read back.
        const SettingsFileReading reading = parseSettingsFile(writeSettingsFile(saved, u','));
        const auto* read = std::get_if<SettingsFileContent>(&reading);
        // The pointer is null when the reading holds a problem, so the test has to stop here
        // before it is dereferenced.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->settings, saved.settings);
        EXPECT_EQ(read->firmware, saved.firmware);
        EXPECT_EQ(read->port, saved.port);
        EXPECT_EQ(read->savedAt, saved.savedAt);
        // An unknown firmware is written as an explicit null. Leaving the key out would fail,
        // since a missing key is undefined in Qt's JSON and not null.
        EXPECT_EQ(savedObject(saved).value("firmware").isNull(), !firmware.has_value());
    }
}

// The parts are given in the order plate, model, customer, notes. The accents and the line break
// in the notes make the round trip cover UTF-8 and escaping too.
VehicleRecord sampleVehicle()
{
    return {QStringLiteral("ABC1D23"), QStringLiteral("Gol 1.0 Flex"),
            QStringLiteral("José Conceição"), QStringLiteral("Bico 3 trocado.\nVoltar em março.")};
}

TEST(SettingsFileText, CarriesTheVehicleRecordWhenThereIsOne)
{
    // What is saved and what is read back are separate columns because they differ in one case: a
    // record with every part empty comes back as no record.
    const struct {
        const char* what;
        std::optional<VehicleRecord> saved;
        std::optional<VehicleRecord> read;
    } cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"a whole record", sampleVehicle(), sampleVehicle()},
        {"only a plate", VehicleRecord{QStringLiteral("XYZ-9876"), {}, {}, {}},
         VehicleRecord{QStringLiteral("XYZ-9876"), {}, {}, {}}},
        {"every part empty", VehicleRecord{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SettingsFileContent content = sampleContent();
        content.vehicle = c.saved;
        const QJsonObject file = savedObject(content);
        // The key's presence follows the record expected back, not the one saved, so an entirely
        // empty record must leave no "vehicle" in the file.
        EXPECT_EQ(file.contains("vehicle"), c.read.has_value()) << c.what;
        const SettingsFileReading reading = parseSettingsFile(writeSettingsFile(content, u','));
        const auto* read = std::get_if<SettingsFileContent>(&reading);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->vehicle, c.read) << c.what;
        // The car's data must not alter the settings bytes stored beside it.
        EXPECT_EQ(read->settings, content.settings) << c.what;
    }
    SettingsFileContent content = sampleContent();
    content.vehicle = sampleVehicle();
    // Comparing whole objects fixes the four key names and rules out any further key.
    EXPECT_EQ(savedObject(content).value("vehicle").toObject(),
              (QJsonObject{{"plate", "ABC1D23"},
                           {"model", "Gol 1.0 Flex"},
                           {"customer", "José Conceição"},
                           {"notes", "Bico 3 trocado.\nVoltar em março."}}));
    // A vehicle does not raise the format version, so files with and without one are both version
    // 1.
    EXPECT_EQ(savedObject(content).value("formatVersion").toInt(), 1);
}

// A file as the tool wrote it before settings files named the car.
TEST(SettingsFileText, OpensAFileOfThePreviousFormat)
{
    // Kept as literal text so that changes to the writer cannot alter it. It lists only four
    // fields, yet the whole block must be read, because the bytes come from "settings".
    const QByteArray previous = R"({
    "fields": {
        "Aceleração Rápida": "desligado",
        "Correção Máx.": "50 %",
        "RPM Lenta": "850 RPM",
        "Valor Lambda": "450 mV"
    },
    "firmware": "2.7",
    "format": "zelvo-settings",
    "formatVersion": 1,
    "port": "ttyUSB0",
    "savedAt": "2026-12-16T10:22:01-03:00",
    "settings": "0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE"
}
)";
    const SettingsFileReading reading = parseSettingsFile(previous);
    const auto* read = std::get_if<SettingsFileContent>(&reading);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->settings, acceptedSettings());
    EXPECT_EQ(read->firmware, "2.7");
    // A missing "vehicle" is an ordinary absence and not a problem.
    EXPECT_FALSE(read->vehicle.has_value());
}

// A file whose settings are written out by hand.
QByteArray fileWith(const char* settings, const char* version = "1")
{
    // Both arguments are inserted as raw JSON, so a caller can pass null, 12 or a quoted version.
    // A text must therefore bring its own quotes.
    return QByteArray(R"({"format": "zelvo-settings", "formatVersion": )") + version +
           R"(, "settings": )" + settings + "}";
}

// Holds its JSON quotes as part of the text, ready for fileWith. The digits are those of
// acceptedSettings().
const char* const SampleHex = "\"0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE\"";

// A file with the sample settings and vehicle as its "vehicle".
QByteArray fileWithVehicle(const QByteArray& vehicle)
{
    // Drops the closing brace, appends the key and closes the object again. The vehicle is raw
    // JSON, which lets the tests pass a number, null or a malformed record.
    return fileWith(SampleHex).chopped(1) + R"(, "vehicle": )" + vehicle + "}";
}

TEST(SettingsFileText, TakesVehicleRecordsAtTheirLimitsOrWithPartsLeftOut)
{
    const QString plate(VehiclePlateLimit, u'P');
    // The line break counts as two characters, so 498 letters plus CR and LF make exactly the
    // limit of 500. It also shows that both characters are allowed in the notes.
    const QString notes = QString(VehicleNotesLimit - 2, u'n') + QStringLiteral("\r\n");
    // In the raw JSON the line break is the four characters \r\n, which decode to two, so this row
    // passes only if the limit is counted on the decoded text. Parts left out are read as empty,
    // an unknown key is ignored even when it holds a number, and an empty object gives no record.
    const struct {
        const char* what;
        QByteArray vehicle;
        std::optional<VehicleRecord> read;
    } cases[] = {
        {"every part at its limit",
         QStringLiteral(R"({"plate": "%1", "model": "%2", "customer": "%3", "notes": "%4"})")
             .arg(plate, QString(VehicleModelLimit, u'M'), QString(VehicleCustomerLimit, u'C'),
                  QString(VehicleNotesLimit - 2, u'n') + QStringLiteral(R"(\r\n)"))
             .toUtf8(),
         VehicleRecord{plate, QString(VehicleModelLimit, u'M'), QString(VehicleCustomerLimit, u'C'),
                       notes}},
        {"only a customer, and a key it does not know", R"({"customer": "Ana", "cor": 3})",
         VehicleRecord{{}, {}, QStringLiteral("Ana"), {}}},
        {"an empty object", "{}", std::nullopt},
    };
    for (const auto& c : cases) {
        const SettingsFileReading reading = parseSettingsFile(fileWithVehicle(c.vehicle));
        const auto* read = std::get_if<SettingsFileContent>(&reading);
        // The case name is printed here because the loop runs several cases inside one test.
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->vehicle, c.read) << c.what;
    }
}

// The counterpart of the refusal table: variations in form that must still give the same settings
// block.
TEST(SettingsFileText, AcceptsWhatOtherWritersMayDo)
{
    // Rows using mid(1) drop the sample's opening brace and put their own start before it, so the
    // additional keys come first. The nested rows show that keys are compared within a single
    // object, that texts used as values do not count, and that "Settings" and "settings" are
    // different keys.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"lower-case hex digits",
         fileWith("\"0f5a102056ac0c22384e647ac404185b5b83fa0000061703ee\"")},
        {"a byte order mark", "\xEF\xBB\xBF" + fileWith(SampleHex)},
        {"no savedAt, firmware, port or fields", fileWith(SampleHex)},
        {"keys it does not know", QByteArray(R"({"note": [1, 2], )") + fileWith(SampleHex).mid(1)},
        // Only a key twice in one object is a duplicate.
        {"one key in several objects",
         QByteArray(R"({"a": {"format": 1, "b": [{"format": 2}, {"format": 3}]}, )") +
             fileWith(SampleHex).mid(1)},
        {"a key as a value",
         QByteArray(R"({"x": "settings", "y": ["format"], )") + fileWith(SampleHex).mid(1)},
        {"keys that differ in case or by an escaped quote",
         QByteArray(R"({"Settings": 1, "settings\"": 2, )") + fileWith(SampleHex).mid(1)},
    };
    for (const auto& c : cases) {
        const SettingsFileReading reading = parseSettingsFile(c.bytes);
        const auto* read = std::get_if<SettingsFileContent>(&reading);
        ASSERT_NE(read, nullptr) << c.what;
        // Every row carries the sample digits, so an additional key that was mistaken for the real
        // one would show up as a different block.
        EXPECT_EQ(read->settings, acceptedSettings()) << c.what;
    }
}

// A file that must be refused, with the kind of problem and part of the message expected.
struct BadFile {
    // Also becomes the test's name, so it must stay unique after its blanks and signs have turned
    // into underscores.
    const char* what;
    QByteArray bytes;
    Kind kind;
    // Only a fragment of the message, so the wording around it may change without breaking the
    // row.
    const char* reasonHolds;
};

// A fixture of its own, since GoogleTest does not let parameterized tests share a suite with the
// plain TEST cases of SettingsFileText.
class SettingsFileRefused : public testing::TestWithParam<BadFile> {};

TEST_P(SettingsFileRefused, WithItsReason)
{
    const BadFile& c = GetParam();
    const SettingsFileReading reading = parseSettingsFile(c.bytes);
    const auto* refused = std::get_if<SettingsFileProblem>(&reading);
    // Content here means that the bad file was accepted; stopping avoids a null dereference below.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->kind, c.kind);
    // The kind alone would not tell apart rows such as a plate that is too long and a model on two
    // lines, which share BadVehicle.
    EXPECT_TRUE(refused->reason.contains(QString::fromUtf8(c.reasonHolds)))
        << refused->reason.toStdString();
}

// Blanks after the opening brace are legal JSON, so the result differs from a good file in size
// alone.
QByteArray paddedTo(std::size_t size)
{
    QByteArray bytes = fileWith(SampleHex);
    // The number of blanks is the wanted size less the present length, so the size asked for must
    // not be below that of the sample file. The cast keeps the subtraction signed.
    bytes.insert(1, QByteArray(static_cast<qsizetype>(size) - bytes.size(), ' '));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileRefused,
    testing::Values(
        BadFile{"empty", "", Kind::NotJson, "JSON"},
        BadFile{"text", "Tempo Injec.: 1000 ms", Kind::NotJson, "JSON"},
        BadFile{"cut short", fileWith(SampleHex).chopped(1), Kind::NotJson, "JSON"},
        BadFile{"a JSON list", "[1, 2]", Kind::OtherFormat, "não é um arquivo de ajustes"},
        BadFile{"another format", R"({"format": "other", "formatVersion": 1})", Kind::OtherFormat,
                "não é um arquivo de ajustes"},
        BadFile{"no format", R"({"formatVersion": 1})", Kind::OtherFormat, "não é um arquivo"},
        BadFile{"a newer version", fileWith(SampleHex, "2"), Kind::NewerFormat, "versão 2"},
        BadFile{"version 0", fileWith(SampleHex, "0"), Kind::OtherFormat, "versão do formato"},
        BadFile{"version as text", fileWith(SampleHex, "\"1\""), Kind::OtherFormat,
                "versão do formato"},
        BadFile{"no settings", fileWith("null"), Kind::BadSettings, "50 dígitos"},
        BadFile{"settings as a number", fileWith("12"), Kind::BadSettings, "50 dígitos"},
        BadFile{"48 digits", fileWith("\"0F5A102056AC0C22384E647AC404185B5B83FA0000061703\""),
                Kind::BadSettings, "50 dígitos"},
        BadFile{"52 digits", fileWith("\"0F5A102056AC0C22384E647AC404185B5B83FA0000061703EE00\""),
                Kind::BadSettings, "50 dígitos"},
        BadFile{"a letter past F",
                fileWith("\"0G5A102056AC0C22384E647AC404185B5B83FA0000061703EE\""),
                Kind::BadSettings, "50 dígitos"},
        BadFile{"a blank inside",
                fileWith("\"0F5A102056AC0C22384E647AC404185B5B83FA00000617 3EE\""),
                Kind::BadSettings, "50 dígitos"},
        BadFile{"one byte past 64 KiB", paddedTo(SettingsFileSizeLimit + 1), Kind::TooLarge,
                "64 KiB"},
        BadFile{"settings twice", fileWith(SampleHex).chopped(1) + R"(, "settings": "00"})",
                Kind::DuplicateKey, "tem a chave \"settings\" repetida."},
        BadFile{"format twice, once escaped",
                QByteArray(R"({"\u0066ormat": "x", )") + fileWith(SampleHex).mid(1),
                Kind::DuplicateKey, "tem a chave \"format\" repetida."},
        BadFile{"a field twice",
                fileWith(SampleHex).chopped(1) +
                    R"(, "fields": {"RPM Lenta": "850 RPM", "RPM Lenta": "900 RPM"}})",
                Kind::DuplicateKey, "tem a chave \"RPM Lenta\" repetida em \"fields\"."},
        BadFile{"a vehicle that is no object", fileWithVehicle(R"("ABC1D23")"), Kind::BadVehicle,
                "dados do veículo (\"vehicle\") inválidos: não são um objeto"},
        BadFile{"a null vehicle", fileWithVehicle("null"), Kind::BadVehicle, "não são um objeto"},
        BadFile{"a plate as a number", fileWithVehicle(R"({"plate": 1234})"), Kind::BadVehicle,
                "Placa (\"plate\") não é um texto"},
        BadFile{
            "a plate one past its limit",
            fileWithVehicle(R"({"plate": ")" + QByteArray(VehiclePlateLimit + 1, 'P') + R"("})"),
            Kind::BadVehicle, "Placa (\"plate\") tem 17 caracteres; o limite é 16"},
        BadFile{
            "notes one past their limit",
            fileWithVehicle(R"({"notes": ")" + QByteArray(VehicleNotesLimit + 1, 'n') + R"("})"),
            Kind::BadVehicle, "Observações (\"notes\") tem 501 caracteres; o limite é 500"},
        BadFile{"a model on two lines", fileWithVehicle(R"({"model": "Gol\nFlex"})"),
                Kind::BadVehicle, "Modelo (\"model\") tem uma quebra de linha"},
        BadFile{"a control character in the notes", fileWithVehicle(R"({"notes": "a\u0007"})"),
                Kind::BadVehicle, "Observações (\"notes\") tem um caractere de controle"},
        BadFile{"a plate twice", fileWithVehicle(R"({"plate": "A", "plate": "B"})"),
                Kind::DuplicateKey, "tem a chave \"plate\" repetida em \"vehicle\"."},
        BadFile{"twice in an object in a list",
                QByteArray(R"({"notas": [{"a": 1}, {"b": 1, "b": 2}], )") +
                    fileWith(SampleHex).mid(1),
                Kind::DuplicateKey, "tem a chave \"b\" repetida em \"notas\"."}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "a JSON list"
        // becomes a_JSON_list.
        std::string name = info.param.what;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The accepting side of the size limit; the table refuses the same file with one more blank.
TEST(SettingsFileText, SixtyFourKibIsNotTooLarge)
{
    EXPECT_TRUE(std::holds_alternative<SettingsFileContent>(
        parseSettingsFile(paddedTo(SettingsFileSizeLimit))));
}

// Checks the step after parsing: refuseOutOfRange takes a reading and either passes it on or turns
// it into a problem.
TEST(SettingsFileValues, RefusedWhereTheFieldsWouldRefuseThem)
{
    SettingsFileContent content = sampleContent();
    // The unchanged sample has to pass first, so that the refusal below can be put down to the one
    // byte changed.
    const QByteArray accepted = writeSettingsFile(content, u'.');
    EXPECT_TRUE(std::holds_alternative<SettingsFileContent>(
        refuseOutOfRange(parseSettingsFile(accepted), u'.')));

    content.settings[settings::CorrectionLimit] = 40; // 62.5 %
    // The file is written with a point and checked with a comma. The message must say "62,5 %",
    // which shows that its number is formatted anew from the bytes and not copied from the file's
    // fields.
    const SettingsFileReading reading =
        refuseOutOfRange(parseSettingsFile(writeSettingsFile(content, u'.')), u',');
    const auto* refused = std::get_if<SettingsFileProblem>(&reading);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->kind, Kind::RefusedValue);
    EXPECT_TRUE(refused->reason.contains("Correção Máx.: 62,5 % está fora da faixa de 10 a 50 %"))
        << refused->reason.toStdString();

    // A problem found before stays the problem.
    const SettingsFileReading notJson = refuseOutOfRange(parseSettingsFile("{"), u'.');
    // std::get throws if the reading holds content, which also fails the test.
    EXPECT_EQ(std::get<SettingsFileProblem>(notJson).kind, Kind::NotJson);
}

} // namespace
