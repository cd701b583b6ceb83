#pragma once
// INI files with Windows semantics: section and key names ignore letter case,
// every write is visible to the next read, and every access of the process is
// serialised by IniLock. Reading accepts UTF-8 (with or without BOM) and falls
// back to GBK; writing uses UTF-8 and replaces the file atomically.
// `file` is a full path (usually DataFile("config.ini")).

#include <QMutex>
#include <QString>
#include <QStringList>

// The one lock of every INI access. It is a leaf lock: nothing else is taken while it is held.
QMutex& IniLock();

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def);
int IniReadInteger(const QString& file, const QString& section, const QString& key, int def);
bool IniReadBool(const QString& file, const QString& section, const QString& key, bool def);
double IniReadFloat(const QString& file, const QString& section, const QString& key, double def);
bool IniKeyExists(const QString& file, const QString& section, const QString& key);
QStringList IniReadSectionKeys(const QString& file, const QString& section);

// Each returns false when the file could not be written (the change is then lost).
bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);
bool IniWriteInteger(const QString& file, const QString& section, const QString& key, int value);
bool IniWriteBool(const QString& file, const QString& section, const QString& key, bool value);
bool IniWriteFloat(const QString& file, const QString& section, const QString& key, double value);
bool IniDeleteKey(const QString& file, const QString& section, const QString& key);
bool IniEraseSection(const QString& file, const QString& section);
