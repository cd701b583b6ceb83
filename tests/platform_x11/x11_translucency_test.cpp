/*
 * Checks the translucency queries against the private X display. One test starts and stops an
 * xcompmgr process and expects CompositorRunning() to follow it. The other expects the desktop and
 * the work area, even at a point off the screen, to be the whole screen. CompositorBecomes polls
 * because the compositor takes effect some time after the process starts, and is gone only some
 * time after it ends.
 */
#include "platform/Translucency.h"
#include "support/XDisplayEnvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Polls until CompositorRunning() gives the wanted answer, a few seconds at most.
bool CompositorBecomes(bool wanted) {
    // The 5000 ms cap with a 50 ms sleep allows about a hundred checks before giving up.
    QDeadlineTimer deadline(5000);
    while (CompositorRunning() != wanted) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

TEST(X11Translucency, SeesTheCompositorComeAndGo) {
    REQUIRE_X_DISPLAY();
    const QString xcompmgr = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
    if (xcompmgr.isEmpty())
        GTEST_SKIP() << "xcompmgr is not available";
    // Before xcompmgr is started, the private display must have no compositor, or the later checks
    // prove nothing.
    EXPECT_FALSE(CompositorRunning());

    QProcess compositor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is set explicitly so the compositor joins the private display, whatever the
    // inherited environment names.
    environment.insert(QStringLiteral("DISPLAY"), XDisplayEnvironment::Instance()->display());
    compositor.setProcessEnvironment(environment);
    compositor.start(xcompmgr, {});
    ASSERT_TRUE(compositor.waitForStarted(3000));
    EXPECT_TRUE(CompositorBecomes(true));

    // On Unix, terminate sends SIGTERM and lets xcompmgr leave the display itself.
    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(3000));
    EXPECT_TRUE(CompositorBecomes(false));
}

TEST(X11Translucency, DesktopIsTheXScreen) {
    REQUIRE_X_DISPLAY();
    EXPECT_EQ(VirtualDesktopGeometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(WorkAreaAt(QPoint(100, 100)), QRect(0, 0, 1024, 768));
    // A point far outside the screen still yields the screen's own area.
    EXPECT_EQ(WorkAreaAt(QPoint(-50, 5000)), QRect(0, 0, 1024, 768));
}
