/*
 * Reads the session's environment to detect Wayland and, before the application object exists,
 * steers Qt to the xcb platform.
 */
#include "platform/DesktopSession.h"

#include <QByteArray>
#include <QtGlobal>

bool WaylandSession() {
    return qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0 ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void PreferXcbUnderWayland() {
    if (WaylandSession() && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
