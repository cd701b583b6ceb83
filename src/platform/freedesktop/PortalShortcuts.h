#pragma once
// The portal's list of shortcuts, a(sa{sv}): an id and its properties
// ("description", "preferred_trigger" going out; "trigger_description"
// coming back).

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Registers the list's D-Bus type; call before the first use.
void RegisterPortalShortcutTypes();

// The list inside a variant as it comes off the bus; empty when it is none.
PortalShortcutList PortalShortcutsFrom(const QVariant& value);

Q_DECLARE_METATYPE(PortalShortcut)
