#pragma once
// A second, independent X client on the test display: it grabs keys the way
// another program would, and reads the keyboard's lock state.

#include <QString>
#include <cstdint>

struct xcb_connection_t;
struct _XCBKeySymbols;

class OtherXClient {
public:
    explicit OtherXClient(const QString& display);
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const { return FConnection != nullptr; }
    // True when the server granted the grab (false: BadAccess or no key).
    bool grab(uint32_t keysym, uint16_t mask);
    void ungrab(uint32_t keysym, uint16_t mask);
    // The modifier and lock bits the server holds right now.
    uint16_t modifierState();

private:
    uint8_t keycodeOf(uint32_t keysym);

    xcb_connection_t* FConnection = nullptr;
    _XCBKeySymbols* FKeySymbols = nullptr;
    uint32_t FRoot = 0;
};
