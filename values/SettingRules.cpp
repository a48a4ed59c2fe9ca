/*
 * Holds the entry rules of the settings fields in one table and answers questions from it.
 * settingRule finds a field's row, entryValue turns typed text into the number that is compared
 * with the row's bounds, and shownUnit picks the unit label, which can depend on the feature byte.
 * Nothing here changes state or does the range check itself.
 */
#include "SettingRules.h"

#include "NumberText.h"

#include <algorithm>
#include <iterator>

namespace {

using enum SettingField;
using enum EntryKind;

// The bounds stand twice in a row, as numbers and inside the message, so change both together. The
// high of 0 for porc_mistura is never a usable bound: a plain check of 10 to 0 would refuse every
// value.
constexpr SettingRule Rules[] = {
    {tempo_partida, "Tempo Injec.", "ms", Integer, 0, 4000, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 4000!"},
    {temp_max_cold, "Temp. Máx. (Partida à Frio)", "C", Integer, 15, 35, "Valor Incorreto!",
     "Os valores devem estar entre 15 e 35!"},
    {porc_mistura, "Mist. Inicial", "%", Real, 10, 0, "Valor Incorreto!",
     "Os valores devem estar entre 10 e a Correção Máxima em %!"},
    {injecao_extra, "Injeção Extra", "%", Real, 0, 10, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 10!"},
    {temp_max_extra, "Temp. Máx. (Aquecimento)", "C", Integer, 35, 60, "Valor Incorreto!",
     "Os valores devem estar entre 35 e 60!"},
    {limite_corr, "Correção Máx.", "%", Real, 10, 50, "Valor Incorreto!",
     "Os valores devem estar entre 10 e 50!"},
    {temp_corr, "Temperatura Máx.", "C", Integer, 0, 100, "Valores Incorretos!",
     "Os valores devem estar entre 0 e 100!"},
    {var_inicial, "Variação Minima", "us", Integer, 200, 15000, "Valor Incorreto!",
     "Os valores devem estar entre 200 e 15000!"},
    {tempo_extra, "Tempo Extra a 20ms", "%", Real, 0, 20, "Valor Incorreto!",
     "Os valores devem estar entre 0 e 20!"},
    {tempo_ajuste, "Tempo Ajuste", "s", Integer, 10, 50, "Valor Incorreto!",
     "Os valores devem estar entre 10 e 50!"},
    {valor_lambda, "Valor Lambda", "mV", Integer, 0, 1000, "Valor Incorreto",
     "Os valores devem estar entre 0 e 1000!"},
};

} // namespace

const SettingRule& settingRule(SettingField field)
{
    // The result is dereferenced without a test against the end, so each SettingField needs its
    // row in Rules.
    return *std::find_if(std::begin(Rules), std::end(Rules),
                         [field](const SettingRule& r) { return r.field == field; });
}

std::optional<double> entryValue(EntryKind kind, const QString& text, QChar decimalPoint)
{
    if (kind == Integer)
        return parseInteger(text);
    const std::optional<double> real = parseReal(text, decimalPoint);
    if (!real)
        return std::nullopt;
    // Rounding also lets a hair's breadth past a bound through: 50.000001 becomes 50 and meets a
    // high of 50.
    return static_cast<double>(static_cast<float>(*real));
}

QString shownUnit(SettingField field, std::uint8_t features)
{
    // Only the label changes; the bounds of 0 to 1000 and the stored encoding are the same for
    // both units.
    if (field == valor_lambda && (features & feature::WideBand))
        return QStringLiteral("V");
    return QString::fromUtf8(settingRule(field).unit);
}
