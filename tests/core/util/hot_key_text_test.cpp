/*
 * Converts between shortcut text such as "Ctrl+Shift+F10" and a modifier mask plus a Qt key code.
 * Parsing is case-insensitive, ignores spaces around parts, accepts aliases (PgUp, PgDn and
 * PageDown, Ins, Del, Esc, BkSp, Enter), and treats a final "+" as the Plus key. Writing uses the
 * modifier order Shift, Ctrl, Alt and the short aliases, and each written text must parse back to
 * the same mask and key.
 */
#include "QStringPrinter.h"
#include "core/util/HotKeyText.h"

#include <gtest/gtest.h>
#include <qnamespace.h>

TEST(HotKeyText, ParsesModifiersAndWholeKeyNames) {
    struct Case {
        const char* text;
        int modifiers;
        int key;
    } cases[] = {
        {"Alt+Z", HkAlt, Qt::Key_Z},
        {"alt+z", HkAlt, Qt::Key_Z},
        {"Ctrl+Shift+F10", HkCtrl | HkShift, Qt::Key_F10},
        {"Alt+F1", HkAlt, Qt::Key_F1},
        {"F24", 0, Qt::Key_F24},
        {"Alt+Left", HkAlt, Qt::Key_Left},
        {"Alt+Home", HkAlt, Qt::Key_Home},
        {"Ctrl+PgUp", HkCtrl, Qt::Key_PageUp},
        {"Ctrl+PageDown", HkCtrl, Qt::Key_PageDown},
        {"Ctrl+PgDn", HkCtrl, Qt::Key_PageDown},
        {"Shift+Ins", HkShift, Qt::Key_Insert},
        {"Ctrl+Del", HkCtrl, Qt::Key_Delete},
        {"Alt+Space", HkAlt, Qt::Key_Space},
        {"Alt+Esc", HkAlt, Qt::Key_Escape},
        {"Alt+Enter", HkAlt, Qt::Key_Return},
        {"Alt+BkSp", HkAlt, Qt::Key_Backspace},
        {"Alt+1", HkAlt, Qt::Key_1},
        {"Ctrl++", HkCtrl, Qt::Key_Plus},
        {"Ctrl+Alt++", HkCtrl | HkAlt, Qt::Key_Plus},
        {"+", 0, Qt::Key_Plus},
        {"Alt+-", HkAlt, Qt::Key_Minus},
        {"Alt+,", HkAlt, Qt::Key_Comma},
        {"Shift+Ctrl+Alt+End", HkShift | HkCtrl | HkAlt, Qt::Key_End},
        {" Alt + Q ", HkAlt, Qt::Key_Q},
    };
    for (const Case& c : cases) {
        int modifiers = 0, key = 0;
        ASSERT_TRUE(ShortCutToHotKey(c.text, modifiers, key)) << c.text;
        EXPECT_EQ(modifiers, c.modifiers) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
}

TEST(HotKeyText, RefusesEmptyAndUnknownTexts) {
    // Refused texts: F keys outside F1 to F35 or with a leading zero, an empty part ("Alt+",
    // "Alt++Z"), an unknown modifier such as Win, and a non-Latin key.
    const char* bad[] = {"", "   ", "Alt+Foo", "Alt+", "Win+Z", "Alt++Z", "F0", "F36", "F01", "Alt+中"};
    for (const char* text : bad) {
        int modifiers = 0, key = 0;
        EXPECT_FALSE(ShortCutToHotKey(QString::fromUtf8(text), modifiers, key)) << text;
        // modifiers must stay 0 even when a valid modifier came before the bad part.
        EXPECT_EQ(modifiers, 0) << text; // nothing half-added on failure
    }
}

TEST(HotKeyText, WritesTheTextItReads) {
    EXPECT_EQ(HotKeyToShortCut(HkCtrl | HkAlt, Qt::Key_F10), "Ctrl+Alt+F10");
    EXPECT_EQ(HotKeyToShortCut(HkAlt, Qt::Key_Z), "Alt+Z");
    EXPECT_EQ(HotKeyToShortCut(HkShift | HkCtrl, Qt::Key_PageDown), "Shift+Ctrl+PgDn");
    EXPECT_EQ(HotKeyToShortCut(HkCtrl, Qt::Key_Plus), "Ctrl++");
    // A key with no name gives an empty text even with modifiers set.
    EXPECT_EQ(HotKeyToShortCut(HkAlt, Qt::Key_unknown), "");

    const int keys[] = {Qt::Key_A,    Qt::Key_9,      Qt::Key_F1,     Qt::Key_F35,       Qt::Key_Left,
                        Qt::Key_Home, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return,
                        Qt::Key_Plus, Qt::Key_Slash,  Qt::Key_Space,  Qt::Key_Escape};
    // mods runs over every value from 0 to 7, and each must round-trip exactly with all fourteen
    // keys, so every mask in that range is one the text can express.
    for (int mods = 0; mods < 8; ++mods) {
        for (int k : keys) {
            int m = 0, key = 0;
            const QString text = HotKeyToShortCut(mods, k);
            ASSERT_TRUE(ShortCutToHotKey(text, m, key)) << text.toStdString();
            EXPECT_EQ(m, mods) << text.toStdString();
            EXPECT_EQ(key, k) << text.toStdString();
        }
    }
}
