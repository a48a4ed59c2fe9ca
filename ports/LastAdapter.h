#pragma once

#include "PortEntry.h"

#include <QList>
#include <QString>

#include <memory>

class QSettings;

// The USB-serial adapter the tool last connected through, kept per user by what identifies it
// (PortEntry::identity), so that the next start finds it again under whatever name its port has
// then. A port that nothing identifies is never remembered: a simulator's pts or a bare
// ttyUSBn could be another device by the next start.
class LastAdapter {
public:
    // Kept in store, which the caller keeps alive: the user's settings, or a test's own.
    explicit LastAdapter(QSettings& store);

    // The user's settings of the tool, where the adapter is kept.
    static std::unique_ptr<QSettings> userStore();

    // A module answered on port: remembered when something identifies it; otherwise the
    // adapter remembered before stays.
    void remember(const PortEntry& port);
    // Empty when none is remembered.
    QString identity() const;
    // Where the remembered adapter is among ports; -1 when absent or none is remembered.
    qsizetype indexIn(const QList<PortEntry>& ports) const;

private:
    QSettings& store_;
};
