#pragma once
// Reads config.ini into the program-wide settings snapshot (Settings()).
// Values out of range are corrected as they are read, not written back.

#include "core/settings/IniFile.h"
#include "core/util/Color.h"

#include <QDate>
#include <QString>

// Reads every setting, sets CurDate to today's local date (YYYYMMDD) on the
// way, and publishes the result with SetSettings.
void LoadSettings();
// The same with a given "today" (tests).
void LoadSettings(const QDate& today);

struct TSettings;
// The keys whose stored text differs between two snapshots, with the text
// `after` stores, grouped by section in the table's order (the settings
// store writes them).
QList<IniSectionValues> ChangedSettingKeys(const TSettings& before, const TSettings& after);
