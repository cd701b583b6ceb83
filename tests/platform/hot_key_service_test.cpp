/*
 * Checks that on the offscreen platform the service from CreateHotKeyService reports itself
 * unavailable, refuses every registration with one fixed reason and never emits activated, even
 * after unregistering ids that were never registered. A second test checks how HotKeyDisplayText
 * spells keys.
 */
#include "core/util/HotKeyText.h"
#include "platform/HotKeyService.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// ctest runs this program on the offscreen platform, which has no global
// hot keys: every key must be refused with the reason, none kept.
TEST(HotKeyServiceOffscreen, RefusesEveryKeyWithTheReason) {
    auto service = CreateHotKeyService();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->available());
    QSignalSpy spy(service.get(), &HotKeyService::activated);

    struct Case {
        int modifiers;
        int key;
    };
    // The last case has no modifier at all and must be refused with the same reason as the others.
    const Case cases[] = {{HkAlt, Qt::Key_Z}, {HkCtrl | HkShift, Qt::Key_F10}, {0, Qt::Key_Space}};
    for (const Case& c : cases) {
        const RegisterResult result = service->registerHotKey(1, c.modifiers, c.key);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(static_cast<bool>(result));
        EXPECT_EQ(result.reason, QStringLiteral("hot keys are unavailable on this desktop"));
    }
    service->unregisterHotKey(1);
    service->unregisterHotKey(99);
    service->unregisterAll();
    EXPECT_EQ(spy.count(), 0);
}

TEST(HotKeyServiceOffscreen, NamesKeysInMessagesAsTheUserWritesThem) {
    EXPECT_EQ(HotKeyDisplayText(HkAlt, Qt::Key_Z), QStringLiteral("Alt+Z"));
    // The text puts Shift before Ctrl, and a media key still gets a non-empty name.
    EXPECT_EQ(HotKeyDisplayText(HkCtrl | HkShift, Qt::Key_F10), QStringLiteral("Shift+Ctrl+F10"));
    EXPECT_FALSE(HotKeyDisplayText(HkAlt, Qt::Key_MediaPlay).isEmpty());
}
