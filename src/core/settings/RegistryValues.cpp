/*
 * Maps registry-style key paths onto QSettings groups and reads or writes single values there.
 * Each call opens a new QSettings object under the redirect mutex, so a path set by
 * RedirectRegistryValues is used from the next call on. GroupOf turns away keys outside the
 * program's key before any store is opened.
 */
#include "core/settings/RegistryValues.h"

#include <QMutex>
#include <QSettings>
#include <memory>
#include <optional>

namespace {
// Guards redirectFile, which OpenStore reads under it.
QMutex redirectMutex;
QString redirectFile;

std::unique_ptr<QSettings> OpenStore() {
    QMutexLocker lock(&redirectMutex);
    if (!redirectFile.isEmpty())
        return std::make_unique<QSettings>(redirectFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Pellucid"), QStringLiteral("Tickerly"));
}

// The group below the program's key that `key` names, or nothing when the key lies elsewhere.
std::optional<QString> GroupOf(const QString& key) {
    // Slashes become backslashes and trailing ones are dropped, so "<program key>/Sub/" and
    // "<program key>\Sub" both give group "Sub". The group that comes back uses '/', as QSettings
    // groups do.
    QString path = key.trimmed();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // The program's key itself maps to the root group, named by an empty string.
    if (path.compare(kProgramRegKey, Qt::CaseInsensitive) == 0)
        return QString();
    const QString prefix = kProgramRegKey + QLatin1Char('\\');
    if (!path.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return path.mid(prefix.size()).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QVariant ReadValue(const QString& key, const QString& name) {
    const auto group = GroupOf(key);
    if (!group)
        return {};
    auto store = OpenStore();
    store->beginGroup(*group);
    // An absent value is an invalid QVariant, which the callers replace with their default.
    return store->value(name);
}
} // namespace

QString RegReadString(const QString& key, const QString& name, const QString& def) {
    const QVariant value = ReadValue(key, name);
    return value.isValid() ? value.toString() : def;
}

bool RegReadBool(const QString& key, const QString& name, bool def) {
    const QVariant value = ReadValue(key, name);
    return value.isValid() ? value.toBool() : def;
}

bool RegWriteBool(const QString& key, const QString& name, bool value) {
    const auto group = GroupOf(key);
    if (!group)
        return false;
    auto store = OpenStore();
    store->beginGroup(*group);
    store->setValue(name, value ? 1 : 0); // a DWORD in the registry, as earlier versions wrote it
    store->endGroup();
    // sync() writes at once, so status() reports the outcome of this write.
    store->sync();
    return store->status() == QSettings::NoError;
}

bool RegIsNewUser() {
    return RegReadBool(kProgramRegKey, QStringLiteral("NewUser"), true);
}
bool RegSetNewUser(bool value) {
    return RegWriteBool(kProgramRegKey, QStringLiteral("NewUser"), value);
}
QString RegFallbackStocks() {
    return RegReadString(kProgramRegKey, QStringLiteral("Stocks"), QString());
}

void RedirectRegistryValues(const QString& iniFile) {
    QMutexLocker lock(&redirectMutex);
    redirectFile = iniFile;
}
