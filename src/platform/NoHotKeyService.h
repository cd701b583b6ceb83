#pragma once
// Desktops without global hot keys (offscreen, Wayland): nothing registers,
// and every attempt says why, so no key is shown as working.

#include "platform/HotKeyService.h"

class NoHotKeyService : public HotKeyService {
    Q_OBJECT
public:
    using HotKeyService::HotKeyService;

    static QString UnavailableReason();

    bool available() const override { return false; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override;
    void unregisterHotKey(int) override {}
    void unregisterAll() override {}
};
