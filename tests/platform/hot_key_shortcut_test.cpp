/*
 * Checks RegisterShortcut, which reads shortcut text into modifier flags and a Qt key and passes
 * them to a HotKeyService. RecordingHotKeys is a backend that accepts every registration and
 * records each registerHotKey and unregisterHotKey call, so the tests can compare what the glue
 * asked for with the text given.
 */
#include "core/util/HotKeyText.h"
#include "platform/HotKeyShortcut.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records what the shortcut glue asks of a backend.
class RecordingHotKeys : public HotKeyService {
public:
    struct Call {
        int id;
        int modifiers;
        int key;
    };
    std::vector<Call> registered;
    std::vector<int> unregistered;

    bool available() const override { return true; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override {
        registered.push_back({id, modifiers, qtKey});
        return RegisterResult::Success();
    }
    void unregisterHotKey(int id) override { unregistered.push_back(id); }
    void unregisterAll() override {}
};

} // namespace

TEST(RegisterShortcut, RegistersTheKeyTheTextNames) {
    RecordingHotKeys service;
    // "Ctrl+Shift+K" must reach the backend as id 3 with HkCtrl|HkShift and Qt::Key_K; "Alt+F10"
    // as HkAlt with Qt::Key_F10.
    EXPECT_TRUE(RegisterShortcut(service, 3, QStringLiteral("Ctrl+Shift+K")).ok);
    EXPECT_TRUE(RegisterShortcut(service, 4, QStringLiteral("Alt+F10")).ok);
    ASSERT_EQ(service.registered.size(), 2u);
    EXPECT_EQ(service.registered[0].id, 3);
    EXPECT_EQ(service.registered[0].modifiers, HkCtrl | HkShift);
    EXPECT_EQ(service.registered[0].key, int(Qt::Key_K));
    EXPECT_EQ(service.registered[1].modifiers, int(HkAlt));
    EXPECT_EQ(service.registered[1].key, int(Qt::Key_F10));
}

// A cleared or unreadable shortcut must not leave the old key working.
TEST(RegisterShortcut, UnreadableTextLeavesTheIdWithoutAKey) {
    struct Case {
        QString text;
        QString reason;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("no shortcut is set")},
        {QStringLiteral("Alt+NoSuchKey"),
         QStringLiteral("\"Alt+NoSuchKey\" is not a shortcut this program knows")},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case means the expected calls are exactly those of one
        // RegisterShortcut: nothing registered and a single unregisterHotKey(5).
        RecordingHotKeys service;
        const RegisterResult result = RegisterShortcut(service, 5, c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(service.registered.empty());
        EXPECT_EQ(service.unregistered, std::vector<int>{5});
    }
}
