#include "BackupStore.h"

#include "SettingsFileIo.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <tuple>

namespace {

// "2026-12-16_10-22-01_v2.7.zelvo", a second one within the same second "..._v2.7_2.zelvo".
const QRegularExpression
    BackupName(QStringLiteral(R"(^(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)_[^_]+(?:_(\d{1,9}))?\.zelvo$)"));

// The order of the reads: by time, then by the counter of the same second.
std::tuple<QString, int> readOrder(const QString& name)
{
    const QRegularExpressionMatch match = BackupName.match(name);
    return {match.captured(1), match.captured(2).toInt()};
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

} // namespace

QString BackupStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QStringList BackupStore::backups() const
{
    QStringList names = QDir(folder_).entryList({QStringLiteral("*.zelvo")}, QDir::Files);
    names.removeIf([](const QString& name) { return !BackupName.match(name).hasMatch(); });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return readOrder(a) < readOrder(b); });
    return names;
}

QString BackupStore::nameFor(const SettingsFileContent& content) const
{
    const QString stem = content.savedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) +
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

    const QStringList existing = backups();
    if (!existing.isEmpty()) {
        const QString newest = existing.back();
        const SettingsFileReading reading = loadSettingsFile(QDir(folder_).filePath(newest));
        const auto* last = std::get_if<SettingsFileContent>(&reading);
        if (last && last->settings == content.settings && last->firmware == content.firmware)
            return {Kind::SameAsNewest, newest};
    }

    const QString name = nameFor(content);
    if (const std::optional<QString> reason =
            saveSettingsFile(QDir(folder_).filePath(name), content, decimalPoint))
        return {Kind::Failed, QStringLiteral("%1: %2").arg(name, *reason)};
    return {Kind::Written, name};
}
