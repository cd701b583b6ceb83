#pragma once
// The main window's global hot keys: config.ini [HotKey] setting, default
// shortcut text and the name each is registered under, in registration order.

#include <QString>
#include <array>

enum class THotKey {
    hkMain,
    hkDetail,
    hkBK,
    hkUnUsual,
    hkAList,
    hkAddSelfStock,
    hkExitTickerly,
    hkHideAll,
    hkShowMsg,
    hkD1,
    hkD2,
    hkD3,
    hkD4,
    hkOverallView,
};

struct THotKeyDef {
    THotKey Key;
    const char* Setting;  // [HotKey] key name
    const char* Default;  // shortcut text
    const char* AtomName; // the name the key is registered under
};

inline constexpr int kHotKeyCount = 14;
const std::array<THotKeyDef, kHotKeyCount>& HotKeyDefs();
const THotKeyDef& HotKeyDef(THotKey key);

// The shortcut text of the setting, its default when missing.
QString ReadHotKeyText(THotKey key);
