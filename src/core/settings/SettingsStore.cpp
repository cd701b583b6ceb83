/*
 * Sends every write to config.ini and keeps the published snapshot in step. Change copies the
 * current snapshot and lets the caller edit the copy. It asks ChangedSettingKeys which keys' text
 * differs, writes only those, and publishes the copy only after the write succeeded.
 * ChangeInMemory leaves the file alone. Keys outside the snapshot go straight through the INI
 * helpers, and each written key is announced with valueChanged.
 */
#include "core/settings/SettingsStore.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "core/util/NumberRoutines.h"

#include <QCoreApplication>
#include <cmath>

TSettingsStore& TSettingsStore::Instance() {
    static TSettingsStore store;
    // A worker (the margin-list refresh) may be the first to write; the
    // store still belongs to the main thread, as the windows it tells do.
    static const bool onMainThread = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            store.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(onMainThread);
    return store;
}

TSettingsStore& SettingsStore() {
    return TSettingsStore::Instance();
}

bool TSettingsStore::Change(const std::function<void(TSettings&)>& change) {
    const std::shared_ptr<const TSettings> before = Settings();
    TSettings after = *before;
    change(after);
    const QList<IniSectionValues> keys = ChangedSettingKeys(*before, after);
    // An edit that leaves every key's stored text as it was writes nothing, publishes nothing and
    // still returns true.
    if (keys.isEmpty())
        return true;
    // The file is written before the snapshot is published, so a failed write leaves the snapshot
    // and listeners as they were.
    if (!IniWriteSections(ConfigIniFile(), keys))
        return false;
    SetSettings(after);
    Q_EMIT settingsChanged();
    return true;
}

// Unlike Change, this publishes and announces even when the edit changed nothing.
void TSettingsStore::ChangeInMemory(const std::function<void(TSettings&)>& change) {
    TSettings after = *Settings();
    change(after);
    SetSettings(after);
    Q_EMIT settingsChanged();
}

void TSettingsStore::Reload() {
    // LoadSettings publishes the new snapshot itself; the signal comes after, so listeners read
    // the reloaded values.
    LoadSettings();
    Q_EMIT settingsChanged();
}

bool TSettingsStore::WriteDifference(const TSettings& before, const TSettings& after, const QString& section,
                                     const QList<TKeyValue>& extra) {
    QList<IniSectionValues> keys = ChangedSettingKeys(before, after);
    // The extra keys are appended as their own section entry, even when that section already
    // appears among the changed keys.
    if (!extra.isEmpty())
        keys.append({section, extra});
    if (keys.isEmpty())
        return true;
    if (!IniWriteSections(ConfigIniFile(), keys))
        return false;
    // Only valueChanged is sent, once for each written key, snapshot keys included;
    // settingsChanged is not sent because the snapshot is left as it was.
    for (const IniSectionValues& written : keys)
        for (const TKeyValue& value : written.values)
            Q_EMIT valueChanged(written.section, value.first);
    return true;
}

bool TSettingsStore::HasKey(const QString& section, const QString& key) const {
    return IniKeyExists(ConfigIniFile(), section, key);
}

bool TSettingsStore::RemoveKey(const QString& section, const QString& key) {
    if (!IniDeleteKey(ConfigIniFile(), section, key))
        return false;
    Q_EMIT valueChanged(section, key);
    return true;
}

QString TSettingsStore::Value(const QString& section, const QString& key, const QString& def) const {
    return IniReadString(ConfigIniFile(), section, key, def);
}

int TSettingsStore::IntValue(const QString& section, const QString& key, int def) const {
    return IniReadInteger(ConfigIniFile(), section, key, def);
}

bool TSettingsStore::BoolValue(const QString& section, const QString& key, bool def) const {
    return IniReadBool(ConfigIniFile(), section, key, def);
}

bool TSettingsStore::SetValues(const QString& section, const QList<TKeyValue>& values) {
    if (!IniWriteStrings(ConfigIniFile(), section, values))
        return false;
    for (const TKeyValue& value : values)
        Q_EMIT valueChanged(section, value.first);
    return true;
}

bool TSettingsStore::SetValue(const QString& section, const QString& key, const QString& value) {
    return SetValues(section, {{key, value}});
}

bool TSettingsStore::SetBoolValue(const QString& section, const QString& key, bool value) {
    return SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TSettingsStore::SetFloatValue(const QString& section, const QString& key, double value) {
    // NaN and infinities are refused before any write; the && keeps them from reaching SetValue.
    return std::isfinite(value) && SetValue(section, key, ShortestDecimal(value));
}
