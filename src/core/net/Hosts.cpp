/*
 * Holds config.ini's [Hosts] section in memory and resolves base URLs and fixed words from it for
 * any thread. LoadHosts replaces the whole table under the write lock, and lookups lower-case the
 * key, so keys match regardless of case. HostBase tries the family key, then Default, then the
 * simulated base, and accepts only http or https bases. An unusable value is logged once per key
 * until the next LoadHosts.
 */
#include "core/net/Hosts.h"

#include "core/AppGlobals.h"
#include "core/log/RunLog.h"
#include "core/settings/IniFile.h"

#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QUrl>

namespace {

const QString kSection = QStringLiteral("Hosts");
const QString kDefaultKey = QStringLiteral("Default");

struct HostTable {
    QReadWriteLock lock;
    QHash<QString, QString> values; // lower-case key -> trimmed value
    QString simulatedBase;
    QSet<QString> reported; // keys whose unusable base URL is already logged
};

HostTable& Table() {
    static HostTable table;
    return table;
}

QString WithoutTrailingSlashes(QString value) {
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

// Only web addresses may serve as a base: a typo must not send requests to
// a file:// or any other scheme.
bool IsWebBase(const QString& value) {
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QString RawValue(const QString& key) {
    HostTable& t = Table();
    QReadLocker lock(&t.lock);
    // A missing key gives an empty string, which both BaseOf and HostValue treat as unset.
    return t.values.value(key.toLower());
}

void ReportUnusable(const QString& key, const QString& value) {
    HostTable& t = Table();
    {
        QWriteLocker lock(&t.lock);
        // Logging once per key stops repeated lookups of a bad value from writing the same line
        // each time; the host lock is released before WriteLog runs.
        if (t.reported.contains(key.toLower()))
            return;
        t.reported.insert(key.toLower());
    }
    WriteLog(QStringLiteral("[Hosts] %1=%2 ignored: not an http:// or https:// base URL").arg(key, value));
}

// The usable base URL of a key, or empty.
QString BaseOf(const QString& key) {
    const QString value = WithoutTrailingSlashes(RawValue(key));
    if (value.isEmpty())
        return {};
    if (IsWebBase(value))
        return value;
    ReportUnusable(key, value);
    return {};
}

} // namespace

void LoadHosts() {
    const QString file = DataFile(QStringLiteral("config.ini"));
    QHash<QString, QString> values;
    for (const QString& key : IniReadSectionKeys(file, kSection))
        values.insert(key.toLower(), IniReadString(file, kSection, key, QString()).trimmed());
    HostTable& t = Table();
    QWriteLocker lock(&t.lock);
    t.values = std::move(values);
    // Cleared so that a value that is still unusable after a reload is logged again.
    t.reported.clear();
}

bool HostsConfigured() {
    HostTable& t = Table();
    QReadLocker lock(&t.lock);
    for (const QString& value : std::as_const(t.values))
        if (IsWebBase(WithoutTrailingSlashes(value)))
            return true;
    return false;
}

QString HostBase(const QString& family) {
    // Example: with Quote unset and Default holding an ftp address, Default is logged once and
    // refused, and the simulated base is returned, which may be empty.
    QString base = BaseOf(family);
    if (base.isEmpty())
        base = BaseOf(kDefaultKey);
    if (!base.isEmpty())
        return base;
    HostTable& t = Table();
    QReadLocker lock(&t.lock);
    return t.simulatedBase;
}

void SetSimulatedBase(const QString& baseUrl) {
    HostTable& t = Table();
    QWriteLocker lock(&t.lock);
    t.simulatedBase = WithoutTrailingSlashes(baseUrl.trimmed());
}

QString HostValue(const QString& key, const QString& def) {
    const QString value = RawValue(key);
    return value.isEmpty() ? def : value;
}
