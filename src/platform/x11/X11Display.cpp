/*
 * Reaches the X server through Qt's own xcb connection, reads the screen number from DISPLAY, and
 * asks the server whether a named selection has an owner. CompositorRunning combines all three to
 * test the _NET_WM_CM_S selection of the application's screen.
 */
#include "platform/x11/X11Display.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
// xcb replies are allocated with malloc, so this holder releases them with std::free.
template <typename T> using ReplyPtr = std::unique_ptr<T, decltype(&std::free)>;
}

xcb_connection_t* QtXcbConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int QtXcbScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    int screen = 0;
    char* host = nullptr;
    int number = 0;
    // xcb_parse_display returns 0 when it cannot parse, and screen then goes back to 0; an empty
    // DISPLAY is not parsed at all and keeps 0.
    if (!display.isEmpty() && xcb_parse_display(display.constData(), &host, &number, &screen) == 0)
        screen = 0;
    // host is only filled in by a successful parse; freeing a null pointer does nothing.
    std::free(host);
    return screen;
}

bool X11SelectionOwned(xcb_connection_t* connection, const QByteArray& selectionName) {
    if (!connection)
        return false;
    auto atomCookie = xcb_intern_atom(connection, 1, static_cast<uint16_t>(selectionName.size()),
                                      selectionName.constData());
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection, atomCookie, nullptr),
                                           &std::free);
    // only_if_exists: no atom means nobody ever claimed the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    auto ownerCookie = xcb_get_selection_owner(connection, atom->atom);
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    // A failed request gives a null reply, which counts as no owner.
    return owner && owner->owner != XCB_WINDOW_NONE;
}
