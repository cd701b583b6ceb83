/*
 * Checks the screen-geometry helpers on the offscreen platform. VirtualDesktopGeometry must equal
 * the primary screen. WorkAreaAt must give the primary screen's available geometry for points
 * inside it and far outside it. CompositorRunning must be false.
 */
#include "platform/Translucency.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

// ctest runs this program on the offscreen platform: one screen, no
// compositor.
TEST(TranslucencyOffscreen, DesktopIsThePrimaryScreen) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect desktop = VirtualDesktopGeometry();
    EXPECT_FALSE(desktop.isEmpty());
    EXPECT_EQ(desktop, primary->geometry());
}

TEST(TranslucencyOffscreen, WorkAreaComesFromTheNearestScreen) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect screen = primary->geometry();
    // The last two points lie 5000 pixels past opposite corners, so with one screen they must
    // still fall to it.
    const QPoint points[] = {screen.center(), screen.topLeft(), screen.bottomRight() + QPoint(5000, 5000),
                             QPoint(-5000, -5000)};
    for (const QPoint& p : points)
        EXPECT_EQ(WorkAreaAt(p), primary->availableGeometry()) << p.x() << "," << p.y();
}

TEST(TranslucencyOffscreen, NoCompositor) {
    EXPECT_FALSE(CompositorRunning());
}
