/*
 * Answers desktop-geometry questions from the QGuiApplication's screens. VirtualDesktopGeometry
 * unites every screen rectangle, and WorkAreaAt gives the available geometry of the screen under a
 * point, or else of the screen closest to it by squared distance. Both return an empty rectangle
 * when the running application is not a QGuiApplication.
 */
#include "platform/Translucency.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace {

// Null both when no application exists and when it is only a QCoreApplication, which has no
// screens to ask.
QGuiApplication* GuiApp() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Squared distance from p to the rectangle (0 inside).
qint64 DistanceSquared(const QRect& rect, const QPoint& p) {
    // Distance to the nearest edge on each axis, 0 when inside it; for left 0, right 99 and x 120,
    // dx is 21.
    const qint64 dx =
        p.x() < rect.left() ? rect.left() - p.x() : (p.x() > rect.right() ? p.x() - rect.right() : 0);
    const qint64 dy =
        p.y() < rect.top() ? rect.top() - p.y() : (p.y() > rect.bottom() ? p.y() - rect.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

// CompositorRunning belongs to the backend that CMake chose (x11/ or win/).

QRect VirtualDesktopGeometry() {
    if (!GuiApp())
        return {};
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    // With no screens listed the union stays empty, so the primary screen is the last resort.
    if (all.isEmpty() && QGuiApplication::primaryScreen())
        all = QGuiApplication::primaryScreen()->geometry();
    return all;
}

QRect WorkAreaAt(const QPoint& p) {
    if (!GuiApp())
        return {};
    if (const QScreen* screen = QGuiApplication::screenAt(p))
        return screen->availableGeometry();
    // Starting at the primary screen keeps a result if the loop finds nothing; starting best at
    // the maximum lets any real distance replace it.
    const QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qint64 distance = DistanceSquared(screen->geometry(), p);
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest ? nearest->availableGeometry() : QRect();
}
