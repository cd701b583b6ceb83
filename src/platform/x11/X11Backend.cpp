// The X11 backend's answers to the platform's questions: its hot-key
// service (the desktop portal's in a Wayland session, as an X11 grab there
// sees keys only while a window of the program has the focus; the X11 grab
// otherwise; none without either), its notification centre and whether a
// compositor runs.
#include "platform/DesktopNotices.h"
#include "platform/DesktopSession.h"
#include "platform/HotKeyService.h"
#include "platform/NoHotKeyService.h"
#include "platform/Translucency.h"
#include "platform/freedesktop/FreedesktopNotices.h"
#include "platform/freedesktop/PortalHotKeyService.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11HotKeyService.h"

#include <QGuiApplication>

std::unique_ptr<HotKeyService> CreateHotKeyService(QObject* parent) {
    if (WaylandSession())
        if (auto portal = PortalHotKeyService::Create(QDBusConnection::sessionBus(), parent))
            return portal;
    if (auto x11 = X11HotKeyService::Create(parent))
        return x11;
    return std::make_unique<NoHotKeyService>(parent);
}

std::unique_ptr<DesktopNotices> CreateDesktopNotices(QObject* parent) {
    return std::make_unique<FreedesktopNotices>(QDBusConnection::sessionBus(), parent);
}

bool CompositorRunning() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (xcb_connection_t* connection = QtXcbConnection())
        return X11SelectionOwned(connection, "_NET_WM_CM_S" + QByteArray::number(QtXcbScreenNumber()));
    // Wayland and macOS always composite; offscreen, VNC and the like never do.
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa");
}
