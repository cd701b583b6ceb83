// Where windows come back: the stored position limited to the desktop, and
// what is written when a window goes.
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "platform/Translucency.h"
#include "support/TestSupport.h"
#include "ui/base/Bas.h"
#include "ui/base/BasDialog.h"
#include "ui/base/WindowPosition.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WindowPosition, StoredPositionIsKeptOnTheDesktop) {
    const QRect one(0, 0, 1920, 1080);
    const QRect twoSideBySide(0, 0, 3840, 1080);
    const QRect secondOnTheLeft(-1920, 0, 3840, 1080);
    const QRect secondAbove(0, -1080, 1920, 2160);
    struct Case {
        const char* What;
        QRect Desktop;
        QPoint Stored, Placed;
    };
    const Case cases[] = {
        {"inside", one, {500, 300}, {500, 300}},
        {"far right", one, {5000, 300}, {1820, 300}},
        {"last allowed x", one, {1820, 300}, {1820, 300}},
        {"left of the screen", one, {-30, 300}, {10, 300}},
        {"above the screen", one, {500, -30}, {500, 10}},
        {"below the screen", one, {500, 1500}, {500, 1079}},
        {"last row", one, {500, 1079}, {500, 1079}},
        {"far right of two", twoSideBySide, {5000, 300}, {3740, 300}},
        {"on a monitor to the left", secondOnTheLeft, {-1500, 200}, {-1500, 200}},
        {"left of the left monitor", secondOnTheLeft, {-2500, 200}, {-1910, 200}},
        {"right of the primary, left monitor", secondOnTheLeft, {2000, 200}, {1820, 200}},
        {"on a monitor above", secondAbove, {100, -500}, {100, -500}},
        {"above the upper monitor", secondAbove, {100, -2000}, {100, -1070}},
        {"no desktop known", QRect(), {5000, -30}, {5000, -30}},
    };
    // x is held between left + 10 and right + 1 - 100, and y between top + 10 and bottom. For one
    // 1920x1080 screen, 5000 becomes 1820 and -30 becomes 10. An empty desktop leaves the point as
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(LimitWindowPos(c.Stored, c.Desktop), c.Placed) << c.What;
}

class WindowPositionTest : public ::testing::Test {
protected:
    // With an empty desktop nothing would be limited, and the pull-back test would prove nothing.
    void SetUp() override { ASSERT_FALSE(VirtualDesktopGeometry().isEmpty()); }
    QByteArray ConfigBytes() const {
        QFile file(ConfigIniFile());
        // An unreadable or missing file gives empty bytes, so a missing file before and after
        // still compares equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ScopedDataDir FDir;
};

TEST_F(WindowPositionTest, WindowComesBackWhereItWasLeft) {
    {
        TFBas window(QStringLiteral("FTest"));
        // With no stored position the window opens at (500,300). Destroying it writes FTest_Left
        // and FTest_Top under LastInfo.
        EXPECT_EQ(window.pos(), QPoint(500, 300)) << "no stored position";
        window.move(120, 80);
    }
    EXPECT_EQ(IniReadInteger(ConfigIniFile(), "LastInfo", "FTest_Left", 0), 120);
    EXPECT_EQ(IniReadInteger(ConfigIniFile(), "LastInfo", "FTest_Top", 0), 80);
    TFBas again(QStringLiteral("FTest"));
    EXPECT_EQ(again.pos(), QPoint(120, 80));
}

TEST_F(WindowPositionTest, StoredPositionOffTheDesktopIsPulledBack) {
    const QRect desktop = VirtualDesktopGeometry();
    IniWriteInteger(ConfigIniFile(), "LastInfo", "FTest_Left", desktop.right() + 500);
    IniWriteInteger(ConfigIniFile(), "LastInfo", "FTest_Top", desktop.top() - 30);
    TFBas window(QStringLiteral("FTest"));
    // Following the rule traced in the table: right + 500 gives x + width - 100, and top - 30
    // gives top + 10.
    EXPECT_EQ(window.pos(), QPoint(desktop.x() + desktop.width() - 100, desktop.top() + 10));
}

TEST_F(WindowPositionTest, WindowThatKeepsNoPositionLeavesConfigAlone) {
    // A key is written first so the file exists and has content to compare.
    IniWriteString(ConfigIniFile(), "LastInfo", "Font", "Arial");
    const QByteArray before = ConfigBytes();
    {
        TFBas popup(QStringLiteral("FMsg"));
        popup.SetKeepsPosition(false);
        popup.move(42, 42);
    }
    EXPECT_EQ(ConfigBytes(), before);
}

TEST_F(WindowPositionTest, EscHidesAndOtherKeysDoNot) {
    TFBas window(QStringLiteral("FTest"));
    window.show();
    QTest::keyRelease(&window, Qt::Key_A);
    EXPECT_TRUE(window.isVisible());
    // Esc is sent as a release, because the window hides on the release, not on the press.
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowPositionTest, DialogComesBackWhereItWasLeft) {
    {
        TFBasDialog dialog(QStringLiteral("FTestDialog"));
        dialog.move(130, 90);
    }
    // A temporary dialog with the same name reads back the stored position.
    EXPECT_EQ(TFBasDialog(QStringLiteral("FTestDialog")).pos(), QPoint(130, 90));
}

// Closed on the press, the release would reach the window underneath; the
// ticker hides on it.
TEST_F(WindowPositionTest, DialogClosesOnTheEscReleaseAndEnterPressesNoDefaultButton) {
    TFBasDialog dialog(QStringLiteral("FTestDialog"));
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QStringList seen;
    // A zero-length timer runs inside exec()'s loop, so the keys reach the dialog while it is
    // modal. The Esc release then ends exec(), which is why seen holds only the two entries
    // recorded before it.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(edit, Qt::Key_Return);
        seen << (dialog.isVisible() ? "open after Enter" : "closed by Enter");
        QTest::keyPress(edit, Qt::Key_Escape);
        seen << (dialog.isVisible() ? "open after the Esc press" : "closed by the Esc press");
        QTest::keyRelease(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{"open after Enter", "open after the Esc press"}));
}
