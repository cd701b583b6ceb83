#pragma once
// Where a window reappears: config.ini [LastInfo] <name>_Left / <name>_Top.

#include <QPoint>
#include <QRect>
#include <QString>

// A stored position kept on the desktop: a coordinate left of or above the
// desktop becomes 10 pixels inside it, one right of the last 100 pixels of its
// width or below its last row is pulled back to that limit. The desktop is the
// union of all screens, so a monitor to the left of or above the primary one
// keeps its windows; on a single monitor at the origin the limits are 10,
// width - 100 and height - 1.
QPoint LimitWindowPos(QPoint stored, const QRect& desktop);

// The stored position of the window named `name` (defaults 500, 300), limited
// to the current desktop.
QPoint ReadWindowPos(const QString& name);
void WriteWindowPos(const QString& name, QPoint pos);
