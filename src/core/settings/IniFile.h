#pragma once
// INI files with Windows semantics: section and key names ignore letter case,
// every write is visible to the next read, and every access of the process is
// serialised by IniLock. Reading accepts UTF-8 (with or without BOM) and falls
// back to GBK; writing uses UTF-8 and replaces the file atomically.
// `file` is a full path (usually DataFile("config.ini")).

#include <QMutex>
#include <QString>
#include <QStringList>
#include <utility>

// The one lock of every INI access. It is a leaf lock: nothing else is taken while it is held.
// The Ini* functions take it themselves; never call them while holding it.
QMutex& IniLock();

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def);
int IniReadInteger(const QString& file, const QString& section, const QString& key, int def);
bool IniReadBool(const QString& file, const QString& section, const QString& key, bool def);
double IniReadFloat(const QString& file, const QString& section, const QString& key, double def);
bool IniKeyExists(const QString& file, const QString& section, const QString& key);
QStringList IniReadSectionKeys(const QString& file, const QString& section);

// Each returns false when the file could not be written (the change is then lost).
// Names and values that the line format cannot carry are refused the same way,
// leaving the file unchanged: a section name with "]" or a line break, a key
// name with "=" or a line break or beginning with "[" or ";", a value with a
// line break. Surrounding spaces of a value do not survive (reads trim).
// A file that exists but cannot be read is never overwritten.
bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);
bool IniWriteInteger(const QString& file, const QString& section, const QString& key, int value);
bool IniWriteBool(const QString& file, const QString& section, const QString& key, bool value);
bool IniWriteFloat(const QString& file, const QString& section, const QString& key, double value);
bool IniDeleteKey(const QString& file, const QString& section, const QString& key);
bool IniEraseSection(const QString& file, const QString& section);

// Several keys of one section in a single replacement of the file: a crash
// leaves either none or all of them written.
using IniKeyValue = std::pair<QString, QString>;
bool IniWriteStrings(const QString& file, const QString& section, const QList<IniKeyValue>& values);
// Keys of many sections (one key of every security, say) in a single
// replacement of the file, with the same all-or-nothing outcome.
struct IniSectionValues {
    QString section;
    QList<IniKeyValue> values;
};
bool IniWriteSections(const QString& file, const QList<IniSectionValues>& sections);

// Forgets every parsed file; the next read of each parses it afresh.
void IniClearCache();
