#include "core/util/HotKeyText.h"
#include "platform/HotKeyService.h"
#include "support/XDisplayEnvironment.h"
#include "support/x11/OtherXClient.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

constexpr int kWaitMs = 3000;
// Xvfb's default keymap puts Alt on Mod1 and Num Lock on Mod2.
constexpr uint16_t kAlt = XCB_MOD_MASK_1;
constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr uint16_t kCapsLock = XCB_MOD_MASK_LOCK;
constexpr uint16_t kLockVariants[] = {0, kCapsLock, kNumLock, kCapsLock | kNumLock};

class X11HotKeys : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not available";
        FService = CreateHotKeyService();
        ASSERT_TRUE(FService->available());
    }

    bool press(const char* keys) {
        return XDisplayEnvironment::Instance()
            ->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)})
            .has_value();
    }

    // The id of the next activation, or -1 when none comes in time.
    int nextActivation(QSignalSpy& spy) {
        if (spy.isEmpty() && !spy.wait(kWaitMs))
            return -1;
        return spy.takeFirst().at(0).toInt();
    }

    std::unique_ptr<HotKeyService> FService;
};

} // namespace

TEST_F(X11HotKeys, PressedKeysArriveWhateverTheLockState) {
    ASSERT_TRUE(FService->registerHotKey(7, HkAlt, Qt::Key_Z).ok);
    ASSERT_TRUE(FService->registerHotKey(8, HkCtrl | HkShift, Qt::Key_F10).ok);
    QSignalSpy spy(FService.get(), &HotKeyService::activated);
    OtherXClient observer(XDisplayEnvironment::Instance()->display());
    ASSERT_TRUE(observer.connected());

    struct Step {
        const char* toggle; // key that moves to this lock state
        uint16_t locks;
    };
    const Step steps[] = {{nullptr, 0},
                          {"Num_Lock", kNumLock},
                          {"Caps_Lock", kNumLock | kCapsLock},
                          {"Num_Lock", kCapsLock},
                          {"Caps_Lock", 0}};
    for (const Step& step : steps) {
        if (step.toggle) {
            ASSERT_TRUE(press(step.toggle));
        }
        ASSERT_EQ(observer.modifierState() & (kNumLock | kCapsLock), step.locks);
        ASSERT_TRUE(press("alt+z"));
        EXPECT_EQ(nextActivation(spy), 7) << "locks " << step.locks;
        ASSERT_TRUE(press("ctrl+shift+F10"));
        EXPECT_EQ(nextActivation(spy), 8) << "locks " << step.locks;
    }
    // More modifiers with the same letter are not the hot key: the next
    // activation, in key order, is the one pressed after.
    ASSERT_TRUE(press("ctrl+alt+z"));
    ASSERT_TRUE(press("shift+alt+z"));
    ASSERT_TRUE(press("ctrl+shift+F10"));
    EXPECT_EQ(nextActivation(spy), 8);
}

TEST_F(X11HotKeys, KeyHeldByAnotherProgramIsReportedAndNotKept) {
    OtherXClient other(XDisplayEnvironment::Instance()->display());
    ASSERT_TRUE(other.grab(XK_z, kAlt));
    // A client that holds only one lock variant also makes the key unusable.
    ASSERT_TRUE(other.grab(XK_x, kAlt | kNumLock));

    const RegisterResult z = FService->registerHotKey(1, HkAlt, Qt::Key_Z);
    EXPECT_FALSE(z.ok);
    EXPECT_EQ(z.reason, QStringLiteral("Alt+Z is already taken by another program"));
    const RegisterResult x = FService->registerHotKey(2, HkAlt, Qt::Key_X);
    EXPECT_FALSE(x.ok);
    EXPECT_EQ(x.reason, QStringLiteral("Alt+X is already taken by another program"));

    // The failed attempt left no grab of ours behind: the other program can
    // take the variants we had obtained before the refusal.
    for (uint16_t lock : kLockVariants)
        EXPECT_TRUE(lock == kNumLock || other.grab(XK_x, kAlt | lock)) << "lock " << lock;

    // Once the other program lets go, the key can be had and works.
    other.ungrab(XK_z, kAlt);
    QSignalSpy spy(FService.get(), &HotKeyService::activated);
    ASSERT_TRUE(FService->registerHotKey(1, HkAlt, Qt::Key_Z).ok);
    ASSERT_TRUE(press("alt+z"));
    EXPECT_EQ(nextActivation(spy), 1);
}

TEST_F(X11HotKeys, UnregisteringReleasesEveryLockVariant) {
    OtherXClient other(XDisplayEnvironment::Instance()->display());
    ASSERT_TRUE(FService->registerHotKey(3, HkAlt, Qt::Key_Q).ok);
    ASSERT_TRUE(FService->registerHotKey(4, HkAlt, Qt::Key_W).ok);
    for (uint16_t lock : kLockVariants)
        EXPECT_FALSE(other.grab(XK_q, kAlt | lock)) << "lock " << lock;

    FService->unregisterHotKey(3);
    for (uint16_t lock : kLockVariants)
        EXPECT_TRUE(other.grab(XK_q, kAlt | lock)) << "lock " << lock;
    EXPECT_FALSE(other.grab(XK_w, kAlt));

    FService->unregisterAll();
    for (uint16_t lock : kLockVariants)
        EXPECT_TRUE(other.grab(XK_w, kAlt | lock)) << "lock " << lock;
}

TEST_F(X11HotKeys, OneKeyServesOneIdAtATime) {
    ASSERT_TRUE(FService->registerHotKey(1, HkAlt, Qt::Key_Z).ok);
    const RegisterResult second = FService->registerHotKey(2, HkAlt, Qt::Key_Z);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.reason, QStringLiteral("Alt+Z is already used by another hot key of this program"));

    // Moving id 1 to another key frees its old one.
    ASSERT_TRUE(FService->registerHotKey(1, HkAlt, Qt::Key_Q).ok);
    ASSERT_TRUE(FService->registerHotKey(2, HkAlt, Qt::Key_Z).ok);
    // Registering an id again with its own key keeps it working.
    ASSERT_TRUE(FService->registerHotKey(2, HkAlt, Qt::Key_Z).ok);

    QSignalSpy spy(FService.get(), &HotKeyService::activated);
    ASSERT_TRUE(press("alt+z"));
    EXPECT_EQ(nextActivation(spy), 2);
    ASSERT_TRUE(press("alt+q"));
    EXPECT_EQ(nextActivation(spy), 1);
}

TEST_F(X11HotKeys, KeysWithoutAKeysymAreRefused) {
    const RegisterResult result = FService->registerHotKey(1, HkAlt, Qt::Key_MediaPlay);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
}
