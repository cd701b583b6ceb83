#pragma once
// What the floating translucent windows need to know about the desktop.

#include <QPoint>
#include <QRect>

// Whether per-pixel alpha windows really show through. Under X11 that takes
// a compositing manager; without one the windows are drawn opaque.
bool CompositorRunning();

// The union of every screen's geometry (the primary screen alone where the
// platform has only that). Empty without a QGuiApplication.
QRect VirtualDesktopGeometry();

// The available geometry (less panels and task bars) of the screen showing
// p, or of the nearest screen when p is on none.
QRect WorkAreaAt(const QPoint& p);
