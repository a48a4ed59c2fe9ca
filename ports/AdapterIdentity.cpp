/*
 * Builds a text that identifies a USB adapter, from its by-id link name or else from its USB ids
 * and serial number; the prefix keeps the two kinds from being mistaken for each other.
 */
#include "AdapterIdentity.h"

#include <QDir>
#include <QFileInfo>

QString adapterIdentity(const PortEntry& port, const QString& byIdName)
{
    if (port.kind != PortEntry::Kind::UsbAdapter)
        return {};
    if (!byIdName.isEmpty())
        return QStringLiteral("by-id/") + byIdName;
    if (port.serialNumber.trimmed().isEmpty())
        return {};
    // Ids are padded to four hex digits: "usb/0403:6001/A50285BI".
    return QStringLiteral("usb/%1:%2/%3")
        .arg(port.vendorId, 4, 16, QChar(u'0'))
        .arg(port.productId, 4, 16, QChar(u'0'))
        .arg(port.serialNumber.trimmed());
}

QHash<QString, QString> byIdNames(const QString& folder)
{
    QHash<QString, QString> names;
    const QString dev = QStringLiteral("/dev/");
    // QDir::System is needed for links to device files, which QDir::Files alone leaves out.
    for (const QFileInfo& link : QDir(folder).entryInfoList(QDir::System | QDir::Files)) {
        if (!link.isSymLink())
            continue;
        const QString target = link.canonicalFilePath();
        if (target.isEmpty())
            continue; // a link to nothing
        names.insert(target.startsWith(dev) ? target.mid(dev.size()) : target, link.fileName());
    }
    return names;
}
