#pragma once
// The program's "registry" values: on Windows the key
// HKEY_CURRENT_USER\SOFTWARE\Pellucid\Tickerly, elsewhere the native per-user settings store of QSettings
// (organisation "Pellucid", application "Tickerly").
// `key` is the registry key below HKEY_CURRENT_USER; keys below the program's
// own key are its sub-groups. Keys outside it are not reachable: reads give
// the default and writes fail.

#include <QString>

inline const QString kProgramRegKey = QStringLiteral("SOFTWARE\\Pellucid\\Tickerly");

QString RegReadString(const QString& key, const QString& name, const QString& def);
bool RegReadBool(const QString& key, const QString& name, bool def);
// Creates the key when missing; false when the value could not be stored.
bool RegWriteBool(const QString& key, const QString& name, bool value);

// "NewUser": true until the first-run welcome has been shown.
bool RegIsNewUser();
bool RegSetNewUser(bool value);
// "Stocks": a watch list that older versions kept here; read only.
QString RegFallbackStocks();

// Tests: keep the values in this INI file instead of the user's store; an
// empty path returns to the user's store.
void RedirectRegistryValues(const QString& iniFile);
