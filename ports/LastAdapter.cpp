/*
 * Stores one adapter's identity in the settings and finds that adapter in a list of ports by
 * identity, whatever its port is called.
 */
#include "LastAdapter.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString Key = QStringLiteral("portas/ultimoAdaptador");

} // namespace

LastAdapter::LastAdapter(QSettings& store) : store_(store) {}

std::unique_ptr<QSettings> LastAdapter::userStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Dorvane"), QStringLiteral("zelvo"));
}

void LastAdapter::remember(const PortEntry& port)
{
    // A port without an identity leaves the one remembered before in place.
    if (port.identity.isEmpty())
        return;
    store_.setValue(Key, port.identity);
    // Writes now instead of waiting for QSettings to do so later.
    store_.sync();
}

QString LastAdapter::identity() const
{
    return store_.value(Key).toString();
}

qsizetype LastAdapter::indexIn(const QList<PortEntry>& ports) const
{
    const QString remembered = identity();
    // Without this, an empty identity would match the first port that has none.
    if (remembered.isEmpty())
        return -1;
    const auto found = std::find_if(ports.cbegin(), ports.cend(), [&](const PortEntry& port) {
        return port.identity == remembered;
    });
    return found == ports.cend() ? -1 : found - ports.cbegin();
}
