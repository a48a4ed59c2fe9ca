#include "BackupStore.h"

#include "SettingsFileIo.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// "2026-12-16_10-22-01_v2.7.zelvo", a second one within the same second "..._v2.7_2.zelvo", with
// a plate "2026-12-16_10-22-01_ABC1D23_v2.7.zelvo". The firmware part always begins with "v" or
// is "sem-versao", so that a plate is never taken for it nor a counter for the firmware.
const QRegularExpression BackupName(QStringLiteral(
    R"(^(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)(?:_([A-Za-z0-9-]{1,10}))?_(?:v[^_]*|sem-versao)(?:_(\d{1,9}))?\.zelvo$)"));

// A backup's place in the order of the reads: by time, then by the counter of the same second.
using ReadOrder = std::tuple<QString, int>;

// The place of the backup name, nullopt for a file that is no backup.
std::optional<ReadOrder> readOrder(const QString& name)
{
    const QRegularExpressionMatch match = BackupName.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return std::tuple{match.captured(1), match.captured(3).toInt()};
}

// Letters, digits and points only: a version text from a device is no path.
QString firmwarePart(const std::optional<QString>& firmware)
{
    if (!firmware)
        return QStringLiteral("sem-versao");
    QString safe;
    for (const QChar c : *firmware) {
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.'))
            safe += c;
    }
    return u'v' + safe.left(16);
}

// The backups in folder, each with its place in the order of the reads, in the folder's order.
// Each name is matched once: sorting 50,000 names by matching them in every comparison took a
// second.
std::vector<std::pair<ReadOrder, QString>> listed(const QString& folder)
{
    std::vector<std::pair<ReadOrder, QString>> found;
    for (QDirIterator entries(folder, {QStringLiteral("*.zelvo")}, QDir::Files);
         entries.hasNext();) {
        entries.next();
        const QString name = entries.fileName();
        if (const std::optional<ReadOrder> order = readOrder(name))
            found.emplace_back(*order, name);
    }
    return found;
}

} // namespace

QString BackupStore::platePart(const QString& plate)
{
    // Folded to its base letters first: "Ç" becomes "C" and a combining accent, which goes.
    QString part;
    for (const QChar c : plate.normalized(QString::NormalizationForm_D)) {
        const bool letterOrDigit =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (part.size() < 10 && (letterOrDigit || c == u'-'))
            part += c.toUpper();
    }
    static const QRegularExpression Reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM\\d|LPT\\d)$"));
    if (Reserved.match(part).hasMatch() ||
        std::ranges::all_of(part, [](QChar c) { return c == u'-'; }))
        return {};
    return part;
}

QString BackupStore::plateOf(const QString& name)
{
    return BackupName.match(name).captured(2).toUpper();
}

std::vector<BackupStore::CarBackups> BackupStore::backupsByCar() const
{
    auto found = listed(folder_);
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<CarBackups> cars;
    for (const auto& backup : found) {
        const QString plate = plateOf(backup.second);
        auto car = std::ranges::find(cars, plate, &CarBackups::plate);
        if (car == cars.end())
            car = cars.insert(cars.end(), CarBackups{plate, {}});
        car->names.append(backup.second);
    }
    return cars;
}

QString BackupStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QStringList BackupStore::backups() const
{
    auto found = listed(folder_);
    std::sort(found.begin(), found.end());
    QStringList names;
    names.reserve(static_cast<qsizetype>(found.size()));
    for (const auto& backup : found)
        names.append(backup.second);
    return names;
}

QDateTime BackupStore::folderChanged() const
{
    return QFileInfo(folder_).lastModified();
}

std::optional<QString> BackupStore::sameAsNewest(const SettingsFileContent& content)
{
    const auto heldIn = [this](const QString& name) -> std::optional<SettingsFileContent> {
        if (name.isEmpty())
            return std::nullopt;
        SettingsFileReading reading = loadSettingsFile(QDir(folder_).filePath(name));
        if (auto* held = std::get_if<SettingsFileContent>(&reading))
            return std::move(*held);
        return std::nullopt;
    };
    const QDateTime changed = folderChanged();
    std::optional<SettingsFileContent> newest;
    if (newest_ && newest_->folderChanged == changed)
        newest = heldIn(newest_->name);
    if (!newest) {
        // Not known yet, the folder changed, or the newest was deleted or spoilt since (file
        // times move in steps of a few milliseconds, so a change may leave the folder's as it
        // was): the whole folder is looked at.
        const auto found = listed(folder_);
        const auto last = std::max_element(found.begin(), found.end());
        newest_ = Newest{last == found.end() ? QString() : last->second, changed};
        newest = heldIn(newest_->name);
    }
    if (newest && newest->settings == content.settings && newest->firmware == content.firmware &&
        newest->vehicle == content.vehicle)
        return newest_->name;
    return std::nullopt;
}

QString BackupStore::nameFor(const SettingsFileContent& content) const
{
    const QString plate = content.vehicle ? platePart(content.vehicle->plate) : QString();
    const QString stem = content.savedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) +
                         (plate.isEmpty() ? QString() : plate + u'_') +
                         firmwarePart(content.firmware);
    // A name is taken by anything there, a link that leads nowhere included: a backup is never
    // written through one.
    const auto taken = [this](const QString& name) {
        const QFileInfo entry(QDir(folder_).filePath(name));
        return entry.exists() || entry.isSymLink();
    };
    QString name = stem + QStringLiteral(".zelvo");
    for (int counter = 2; taken(name); ++counter)
        name = stem + QStringLiteral("_%1.zelvo").arg(counter);
    return name;
}

BackupStore::Outcome BackupStore::store(const SettingsFileContent& content, QChar decimalPoint)
{
    using Kind = Outcome::Kind;
    if (!QDir().mkpath(folder_))
        return {Kind::Failed, QStringLiteral("não foi possível criar a pasta \"%1\"")
                                  .arg(QDir::toNativeSeparators(folder_))};

    if (const std::optional<QString> newest = sameAsNewest(content))
        return {Kind::SameAsNewest, *newest};

    const QString name = nameFor(content);
    if (const std::optional<QString> reason =
            saveSettingsFile(QDir(folder_).filePath(name), content, decimalPoint))
        return {Kind::Failed, QStringLiteral("%1: %2").arg(name, *reason)};
    newest_ = Newest{name, folderChanged()};
    return {Kind::Written, name};
}
