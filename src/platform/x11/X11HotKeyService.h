#pragma once
// Hot keys under X11: passive key grabs on the root windows, one per lock
// state, so a key works whether Caps Lock or Num Lock is on. Key presses
// reach Qt's xcb connection and are picked out by a native event filter.

#include "platform/HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;

class X11HotKeyService : public HotKeyService, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null unless the application runs on Qt's xcb platform.
    static std::unique_ptr<HotKeyService> Create(QObject* parent);

    X11HotKeyService(xcb_connection_t* connection, QObject* parent);
    ~X11HotKeyService() override;

    bool available() const override { return FConnection != nullptr; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override;
    void unregisterHotKey(int id) override;
    void unregisterAll() override;

private:
    struct Grab {
        uint16_t mask = 0; // X modifier mask without lock bits
        std::vector<uint8_t> keycodes;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void readModifierMasks();
    uint16_t modifierMask(int modifiers) const;
    std::vector<uint16_t> lockVariants() const;
    std::vector<uint8_t> keycodesOf(uint32_t keysym) const;
    int idHolding(const Grab& grab) const;
    // Sends the grabs and waits for the server's verdict on each; returns
    // the first X error code, 0 when all were granted.
    uint8_t grabAll(const Grab& grab);
    void ungrabAll(const Grab& grab);

    xcb_connection_t* FConnection = nullptr;
    _XCBKeySymbols* FKeySymbols = nullptr;
    std::vector<uint32_t> FRoots;
    uint16_t FAltMask = 0;
    uint16_t FNumLockMask = 0;
    std::map<int, Grab> FGrabs;
};
