/*
 * Turns a Qt key code into the X keysym whose keycodes X11HotKeyService grabs. It tries F-keys,
 * then letters, then a fixed table of named keys, then printable ASCII, and gives 0 for anything
 * none of these cover.
 */
#include "platform/x11/X11KeySyms.h"

#include <Qt>
#include <X11/keysym.h>
#include <array>
#include <utility>

namespace {

// Key_Backtab also maps to XK_Tab, so a Backtab hot key grabs the Tab key; Key_Enter is the
// keypad's Enter, kept apart from Return.
constexpr std::array<std::pair<int, uint32_t>, 30> kSpecialKeys{{
    {Qt::Key_Escape, XK_Escape},     {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_Tab},       {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},     {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},     {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},       {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Home, XK_Home},         {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},         {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},       {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Page_Up},    {Qt::Key_PageDown, XK_Page_Down},
    {Qt::Key_Menu, XK_Menu},         {Qt::Key_Help, XK_Help},
    {Qt::Key_Space, XK_space},       {Qt::Key_ScrollLock, XK_Scroll_Lock},
    {Qt::Key_multiply, XK_multiply}, {Qt::Key_division, XK_division},
    {Qt::Key_yen, XK_yen},           {Qt::Key_sterling, XK_sterling},
    {Qt::Key_section, XK_section},   {Qt::Key_degree, XK_degree},
}};

} // namespace

uint32_t QtKeyToKeysym(int qtKey) {
    // F1..F24 run contiguously in both Qt and X, so the offset carries over: Key_F5 gives XK_F1 +
    // 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return XK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    // Qt's letter codes are the upper-case ones, so they are moved onto the lower-case keysyms:
    // Key_C gives XK_a + 2.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return XK_a + static_cast<uint32_t>(qtKey - Qt::Key_A);
    for (const auto& [key, keysym] : kSpecialKeys)
        if (key == qtKey)
            return keysym;
    // Digits and ASCII punctuation: Qt::Key and the Latin-1 keysyms share
    // their codes.
    if (qtKey > Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde)
        return static_cast<uint32_t>(qtKey);
    // Space never gets here because the table answers for it first.
    return 0;
}
