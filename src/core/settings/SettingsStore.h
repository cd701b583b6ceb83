#pragma once
// config.ini as the program writes it. The snapshot (Settings()) is read by
// the LoadSettings table; a change goes through Change(), which writes the
// keys whose values changed in one atomic replacement of the file, publishes
// the new snapshot and tells every window. Keys that are not part of the
// snapshot (window positions, detail sections, hot keys) are read and written
// here too, so no window touches the INI file itself.
//
// Reads and key writes from any thread (IniLock serialises the file; a
// signal sent on a worker reaches the windows queued); snapshot changes on
// the main thread.

#include "core/settings/Settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class TSettingsStore : public QObject {
    Q_OBJECT
public:
    using TKeyValue = std::pair<QString, QString>;

    static TSettingsStore& Instance();

    // Applies `change` to a copy of the snapshot and stores the result. False
    // when the file could not be written; the snapshot then stays as it was.
    bool Change(const std::function<void(TSettings&)>& change);
    // Values in use that config.ini does not get, or not yet: what the
    // settings dialog shows while it is open (it writes at its close), and a
    // proxy password the keyring holds. Published and announced, not written.
    void ChangeInMemory(const std::function<void(TSettings&)>& change);
    // Reads config.ini into the snapshot again and announces it.
    void Reload();

    QString Value(const QString& section, const QString& key, const QString& def = QString()) const;
    int IntValue(const QString& section, const QString& key, int def) const;
    bool BoolValue(const QString& section, const QString& key, bool def) const;
    // Several keys of one section in one atomic write.
    bool SetValues(const QString& section, const QList<TKeyValue>& values);
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool SetBoolValue(const QString& section, const QString& key, bool value);
    // False without writing for a value that would not read back as a number.
    bool SetFloatValue(const QString& section, const QString& key, double value);
    bool HasKey(const QString& section, const QString& key) const;
    bool RemoveKey(const QString& section, const QString& key);
    // What differs between two snapshots, with further keys of one section,
    // in one atomic write; the snapshot itself is not touched (a dialog that
    // edited its own copy reads the file again afterwards).
    bool WriteDifference(const TSettings& before, const TSettings& after, const QString& section,
                         const QList<TKeyValue>& extra);

Q_SIGNALS:
    // The snapshot changed through Change().
    void settingsChanged();
    // A key outside the snapshot was written.
    void valueChanged(const QString& section, const QString& key);

private:
    TSettingsStore() = default;
};

TSettingsStore& SettingsStore();
