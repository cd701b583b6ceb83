#pragma once
// Hot keys on Windows: RegisterHotKey for the thread's message queue, with
// WM_HOTKEY picked out by a native event filter.

#include "platform/HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <map>

class WinHotKeyService : public HotKeyService, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WinHotKeyService(QObject* parent);
    ~WinHotKeyService() override;

    bool available() const override { return true; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override;
    void unregisterHotKey(int id) override;
    void unregisterAll() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    struct Registration {
        int nativeId = 0; // ours are the caller's; the system's lie in 0x0001..0xBFFF
        unsigned modifiers = 0;
        unsigned vk = 0;
    };
    std::map<int, Registration> FRegistrations;
    int FNextNativeId = 1;
};
