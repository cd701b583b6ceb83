#pragma once
// The 10-pixel frame by which a borderless window is resized.

#include <QPoint>
#include <QSize>
#include <Qt>

// The edges a press at p (window coordinates) grabs: the four corners first,
// then the sides; none inside the frame. Rectangles include their left and
// top and exclude their right and bottom. Corners are tested in the order
// top-left, bottom-right, top-right, bottom-left, so in a window too small for
// separate corners the earlier one wins.
Qt::Edges EdgeHitTest(QPoint p, QSize size);

// The mouse cursor that shows which edges a drag would move.
Qt::CursorShape EdgeCursor(Qt::Edges edges);
