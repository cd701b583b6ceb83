#include "ui/ticker/HotKeyTable.h"

#include "core/settings/SettingsStore.h"

// Built once, on the first call. HotKeyDef indexes this array by the enum value, so each row must
// sit at the position of its enumerator. The 14 rows here follow the enum order exactly, and
// kHotKeyCount must stay equal to both counts.
const std::array<THotKeyDef, kHotKeyCount>& HotKeyDefs() {
    static const std::array<THotKeyDef, kHotKeyCount> defs{{
        {THotKey::hkMain, "hkMain", "Alt+Z", "QuillStockMainHotKey"},
        {THotKey::hkDetail, "hkDetail", "Alt+X", "QuillStockDetailHotKey"},
        {THotKey::hkBK, "hkBK", "Alt+C", "QuillStockBKHotKey"},
        {THotKey::hkUnUsual, "hkUnUsual", "Alt+V", "QuillStockUnUsualHotKey"},
        {THotKey::hkAList, "hkAList", "Alt+B", "QuillStocAListKHotKey"},
        {THotKey::hkAddSelfStock, "hkAddSelfStock", "Alt+A", "QuillStockAddSelfStock"},
        {THotKey::hkExitTickerly, "hkExitTickerly", "Alt+Q", "QuillStockExitTickerly"},
        {THotKey::hkHideAll, "hkHideAll", "Alt+D", "QuillStockHide"},
        {THotKey::hkShowMsg, "hkShowMsg", "Alt+W", "QuillStockMsg"},
        {THotKey::hkD1, "hkD1", "Alt+1", "QuillStockDetail1HotKey"},
        {THotKey::hkD2, "hkD2", "Alt+2", "QuillStockDetail2HotKey"},
        {THotKey::hkD3, "hkD3", "Alt+3", "QuillStockDetail3HotKey"},
        {THotKey::hkD4, "hkD4", "Alt+4", "QuillStockDetail4HotKey"},
        {THotKey::hkOverallView, "hkOverallView", "Alt+S", "QuillStockOverallViewHotKey"},
    }};
    return defs;
}

const THotKeyDef& HotKeyDef(THotKey key) {
    // There is no range check; only valid enumerators may be passed.
    return HotKeyDefs()[size_t(key)];
}

QString ReadHotKeyText(THotKey key) {
    const THotKeyDef& def = HotKeyDef(key);
    // The [HotKey] section is read under the row's setting name. The row's default text is handed
    // to the store for the case where the value is missing. Both char strings are converted as
    // Latin-1.
    return SettingsStore().Value(QStringLiteral("HotKey"), QString::fromLatin1(def.Setting),
                                 QString::fromLatin1(def.Default));
}
