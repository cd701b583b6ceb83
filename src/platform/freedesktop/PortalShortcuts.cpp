/*
 * Marshals PortalShortcut to and from the D-Bus structure (sa{sv}) and unpacks shortcut lists as
 * they come off the bus in a variant. The two stream operators must read and write the fields in
 * the same order.
 */
#include "platform/freedesktop/PortalShortcuts.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void RegisterPortalShortcutTypes() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
}

PortalShortcutList PortalShortcutsFrom(const QVariant& value) {
    // Registering here lets decoding work whichever caller comes first.
    RegisterPortalShortcutTypes();
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    // Anything but a list of (string, map) structures gives an empty list.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return {};
    return qdbus_cast<PortalShortcutList>(argument);
}
