/*
 * Opens its own xcb connection to the given display, separate from the application's, and uses it
 * to set and release passive key grabs on the first screen's root window and to read the current
 * modifier mask. When the connection fails the constructor leaves FConnection null, and each
 * public method then returns early with false, 0 or nothing. Keycodes come from a key-symbol table
 * allocated with the connection and freed with it in the destructor.
 */
#include "support/x11/OtherXClient.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

OtherXClient::OtherXClient(const QString& display) {
    // xcb_connect hands back a connection object even when it fails, so the error has to be tested
    // and that object still disconnected.
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    FConnection = connection;
    FKeySymbols = xcb_key_symbols_alloc(connection);
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

OtherXClient::~OtherXClient() {
    if (!FConnection)
        return;
    xcb_key_symbols_free(FKeySymbols);
    xcb_disconnect(FConnection);
}

uint8_t OtherXClient::keycodeOf(uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(FKeySymbols, keysym);
    // Only the first keycode the table lists for the keysym is used. A result of 0 means no key
    // produces the keysym, and grab then reports a refusal.
    const uint8_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

bool OtherXClient::grab(uint32_t keysym, uint16_t mask) {
    const uint8_t keycode = keycodeOf(keysym);
    if (!FConnection || keycode == 0)
        return false;
    // The checked request with xcb_request_check waits for the server's answer, so a grab that
    // another client already holds comes back here as an error instead of arriving later as an
    // event.
    auto cookie =
        xcb_grab_key_checked(FConnection, 0, FRoot, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(FConnection, cookie);
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
}

void OtherXClient::ungrab(uint32_t keysym, uint16_t mask) {
    if (!FConnection)
        return;
    xcb_ungrab_key(FConnection, keycodeOf(keysym), FRoot, mask);
    // A round trip, so the server has released the key before we go on.
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

uint16_t OtherXClient::modifierState() {
    if (!FConnection)
        return 0;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr);
    const uint16_t state = reply ? reply->mask : 0;
    std::free(reply);
    return state;
}
