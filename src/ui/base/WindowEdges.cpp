/*
 * Maps a point in a borderless window to the frame edges a drag there would move, and those edges
 * to a resize cursor.
 */
#include "ui/base/WindowEdges.h"

#include <array>

namespace {
constexpr int kEdge = 10;

bool Hit(QPoint p, int left, int top, int right, int bottom) {
    // Half-open: right and bottom are excluded, so a 10-pixel zone covers 0 to 9.
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}
} // namespace

Qt::Edges EdgeHitTest(QPoint p, QSize size) {
    const int w = size.width();
    const int h = size.height();
    struct Zone {
        int left, top, right, bottom;
        Qt::Edges edges;
    };
    // Example for 300×200: (295, 5) misses top-left and bottom-right and lands in top-right {290,
    // 0, 300, 10}. In a 15×15 window, (7, 7) lies in both top-left and bottom-right, and top-left
    // wins because it comes first.
    const std::array<Zone, 8> zones{{
        {0, 0, kEdge, kEdge, Qt::TopEdge | Qt::LeftEdge},
        {w - kEdge, h - kEdge, w, h, Qt::BottomEdge | Qt::RightEdge},
        {w - kEdge, 0, w, kEdge, Qt::TopEdge | Qt::RightEdge},
        {0, h - kEdge, kEdge, h, Qt::BottomEdge | Qt::LeftEdge},
        {kEdge, 0, w - kEdge, kEdge, Qt::TopEdge},
        {0, kEdge, kEdge, h - kEdge, Qt::LeftEdge},
        {w - kEdge, kEdge, w, h - kEdge, Qt::RightEdge},
        {kEdge, h - kEdge, w - kEdge, h, Qt::BottomEdge},
    }};
    for (const Zone& z : zones) {
        if (Hit(p, z.left, z.top, z.right, z.bottom))
            return z.edges;
    }
    // Inside the frame, and also for a point outside the window.
    return {};
}

Qt::CursorShape EdgeCursor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge;
    const bool right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge;
    const bool bottom = edges & Qt::BottomEdge;
    // The diagonals are checked first, since a corner sets two flags that would otherwise match a
    // single side below.
    if ((top && left) || (bottom && right))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left))
        return Qt::SizeBDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}
