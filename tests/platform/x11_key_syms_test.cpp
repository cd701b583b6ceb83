/*
 * Checks QtKeyToKeysym against the keysym constants of X11/keysym.h for letters, digits, function
 * keys up to F24, navigation keys and punctuation, and checks that it returns 0 for keys it
 * refuses.
 */
#include "platform/x11/X11KeySyms.h"

#include <Qt>
#include <X11/keysym.h>
#include <gtest/gtest.h>

TEST(X11KeySyms, MapsTheKeysAHotKeyMayUse) {
    struct Case {
        int qtKey;
        uint32_t keysym;
    };
    const Case cases[] = {
        // Letters are grabbed by their unshifted (lower-case) keysym.
        {Qt::Key_A, XK_a},
        {Qt::Key_Z, XK_z},
        {Qt::Key_0, XK_0},
        {Qt::Key_9, XK_9},
        {Qt::Key_F1, XK_F1},
        {Qt::Key_F12, XK_F12},
        {Qt::Key_F24, XK_F24},
        {Qt::Key_Left, XK_Left},
        {Qt::Key_Down, XK_Down},
        {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},
        {Qt::Key_PageUp, XK_Page_Up},
        {Qt::Key_PageDown, XK_Page_Down},
        {Qt::Key_Insert, XK_Insert},
        {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Space, XK_space},
        {Qt::Key_Tab, XK_Tab},
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Comma, XK_comma},
        {Qt::Key_Slash, XK_slash},
        {Qt::Key_BracketLeft, XK_bracketleft},
        {Qt::Key_AsciiTilde, XK_asciitilde},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtKeyToKeysym(c.qtKey), c.keysym) << "Qt key 0x" << std::hex << c.qtKey;
}

TEST(X11KeySyms, RefusesKeysThatCannotBeHotKeys) {
    // 0 is the refusal value: modifier keys on their own, F25 (one past the last function key
    // mapped above), media keys, Qt::Key_unknown and 0 itself all give it.
    for (int key : {0, int(Qt::Key_Alt), int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_F25),
                    int(Qt::Key_MediaPlay), int(Qt::Key_unknown)})
        EXPECT_EQ(QtKeyToKeysym(key), 0u) << "Qt key 0x" << std::hex << key;
}
