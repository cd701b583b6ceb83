/*
 * Keeps the three sector kinds and reads and writes the board windows' [LastInfo] keys. Every kind
 * code passes through BKKindOf, so an unknown stored or passed code becomes "GN" before it is used
 * or saved. Reads go through ConfigIniFile, while writes go through SettingsStore.
 */
#include "core/boards/BoardSettings.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("LastInfo");
const TBKKind kKinds[3] = {
    {"HY", "行业", "行业", "Trade"},
    {"GN", "概念", "概念", "Notion"},
    {"DY", "地域", "地区", "Area"},
};
} // namespace

const TBKKind (&BKKinds())[3] {
    return kKinds;
}

const TBKKind& BKKindOf(const QString& code) {
    for (const TBKKind& kind : kKinds)
        if (code == QLatin1String(kind.Code))
            return kind;
    // No match, including empty text or a lower-case "hy", falls back to "GN", the same default
    // ReadBKIndex uses.
    return kKinds[1];
}

QString NormalBKIndex(const QString& code) {
    return QLatin1String(BKKindOf(code).Code);
}

QString ReadBKIndex() {
    return NormalBKIndex(
        IniReadString(ConfigIniFile(), kSection, QStringLiteral("BKIndex"), QStringLiteral("GN")));
}

bool WriteBKIndex(const QString& kind) {
    return SettingsStore().SetValue(kSection, QStringLiteral("BKIndex"), NormalBKIndex(kind));
}

// Example: 4 or 51 give 30, while 5 and 50 stay as they are.
int APHRecordsRule(int rows) {
    return rows < 5 || rows > 50 ? 30 : rows;
}

int ReadAPHRecords() {
    return APHRecordsRule(IniReadInteger(ConfigIniFile(), kSection, QStringLiteral("APHRecords"), 30));
}
