#include "core/settings/IniFile.h"

#include "core/settings/AtomicFile.h"
#include "core/settings/IniDocument.h"
#include "core/util/NumberRoutines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Parsed files are kept between calls: a watch list of 500 securities reads
// StockInfo.ini thousands of times at start-up. A cached parse is used only
// while the file's identity, size and modification time are unchanged, and
// only when the file had already been settled for a while when it was parsed:
// a file changed within the file system's time-stamp granularity of the parse
// could change again without its time stamp moving, so such a parse is
// re-done on the next read. Writes of this process replace the file and the
// cache entry together under IniLock.

QMutex& IniLock() {
    static QMutex lock;
    return lock;
}

namespace {
constexpr qint64 kSettledNs = 2'000'000'000; // covers coarse (FAT: 2 s) time stamps
constexpr int kMaxCachedFiles = 32;

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& file) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            quint64(st.st_dev), quint64(st.st_ino)};
#else
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000, 0, 0};
#endif
}

bool IsSettled(const FileStamp& stamp) {
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    return nowNs - stamp.mtimeNs >= kSettledNs;
}

struct CacheEntry {
    FileStamp stamp;
    std::shared_ptr<const TIniDocument> doc;
    bool trusted = false;
    QByteArray bytes; // what was parsed; empty for a document this process wrote
};

QHash<QString, CacheEntry>& Cache() {
    static QHash<QString, CacheEntry> cache;
    return cache;
}

void Remember(const QString& file, const FileStamp& stamp, std::shared_ptr<const TIniDocument> doc,
              const QByteArray& bytes = {}) {
    auto& cache = Cache();
    if (cache.size() >= kMaxCachedFiles && !cache.contains(file))
        cache.clear();
    cache.insert(file, {stamp, std::move(doc), IsSettled(stamp), bytes});
}

const std::shared_ptr<const TIniDocument>& EmptyDocument() {
    static const auto empty = std::make_shared<const TIniDocument>();
    return empty;
}

// Caller holds IniLock. A missing file is an empty document; a file that
// exists but cannot be read gives nullptr, so that no write replaces it.
std::shared_ptr<const TIniDocument> LoadDocument(const QString& file) {
    const FileStamp stamp = StampOf(file);
    auto& cache = Cache();
    if (!stamp.exists) {
        cache.remove(file);
        return EmptyDocument();
    }
    const auto cached = cache.constFind(file);
    if (cached != cache.cend() && cached->trusted && cached->stamp == stamp)
        return cached->doc;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        cache.remove(file);
        return nullptr;
    }
    const QByteArray bytes = f.readAll();
    // A file changed within the last 2 s (by this process, mostly) is read
    // again, but the same bytes are the same document: no parse, which would
    // cost milliseconds on every read of a large file.
    if (cached != cache.cend() && !cached->bytes.isEmpty() && cached->bytes == bytes) {
        CacheEntry& entry = cache[file];
        entry.stamp = stamp;
        entry.trusted = IsSettled(stamp);
        return entry.doc;
    }
    auto doc = std::make_shared<const TIniDocument>(TIniDocument::FromBytes(bytes));
    Remember(file, stamp, doc, bytes);
    return doc;
}

// Caller holds IniLock. UTF-8 without BOM (lines kept as read aside),
// replaced as a whole so that a crash leaves either the old or the new file.
bool SaveDocument(const QString& file, const TIniDocument& doc, QString& error) {
    if (!WriteFileAtomically(file, doc.ToBytes(), error))
        return false;
    auto& cache = Cache();
    cache.clear(); // another spelling of the same path may be cached
    Remember(file, StampOf(file), std::make_shared<const TIniDocument>(doc));
    return true;
}

// A failed save is reported once IniLock is released: the reports take locks of their own.
template <typename Change> bool ModifyFile(const QString& file, Change change) {
    QString error;
    {
        QMutexLocker lock(&IniLock());
        const auto current = LoadDocument(file);
        if (!current)
            return false;
        TIniDocument doc = *current;
        if (!change(doc))
            return true; // the file already holds what was asked
        if (SaveDocument(file, doc, error))
            return true;
    }
    ReportFailedSave(file, error);
    return false;
}

std::optional<QString> FindValue(const QString& file, const QString& section, const QString& key) {
    QMutexLocker lock(&IniLock());
    const auto doc = LoadDocument(file);
    const QString* value = doc ? doc->Find(section, key) : nullptr;
    return value ? std::optional<QString>(*value) : std::nullopt;
}

// Whole numbers as Delphi reads them: decimal with an optional sign, or hexadecimal after "$" or "0x".
bool ParseInteger(const QString& text, int& out) {
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    if (ok)
        out = value;
    return ok;
}
} // namespace

void IniClearCache() {
    QMutexLocker lock(&IniLock());
    Cache().clear();
}

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def) {
    return FindValue(file, section, key).value_or(def);
}

int IniReadInteger(const QString& file, const QString& section, const QString& key, int def) {
    const auto text = FindValue(file, section, key);
    int value = def;
    return text && ParseInteger(*text, value) ? value : def;
}

bool IniReadBool(const QString& file, const QString& section, const QString& key, bool def) {
    return IniReadInteger(file, section, key, def ? 1 : 0) != 0;
}

double IniReadFloat(const QString& file, const QString& section, const QString& key, double def) {
    const auto text = FindValue(file, section, key);
    if (!text)
        return def;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok && std::isfinite(value) ? value : def;
}

bool IniKeyExists(const QString& file, const QString& section, const QString& key) {
    return FindValue(file, section, key).has_value();
}

QStringList IniReadSectionKeys(const QString& file, const QString& section) {
    QMutexLocker lock(&IniLock());
    const auto doc = LoadDocument(file);
    return doc ? doc->SectionKeys(section) : QStringList();
}

bool IniWriteSections(const QString& file, const QList<IniSectionValues>& sections) {
    for (const IniSectionValues& s : sections) {
        if (!TIniDocument::IsValidSectionName(s.section))
            return false;
        for (const auto& [key, value] : s.values)
            if (!TIniDocument::IsValidKeyName(key) || !TIniDocument::IsValidValue(value))
                return false;
    }
    QList<TIniDocument::Entry> entries;
    for (const IniSectionValues& s : sections)
        for (const auto& [key, value] : s.values)
            entries.append({s.section, key, value});
    return ModifyFile(file, [&](TIniDocument& doc) { return doc.SetMany(entries); });
}

bool IniWriteStrings(const QString& file, const QString& section, const QList<IniKeyValue>& values) {
    return IniWriteSections(file, {{section, values}});
}

bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    return IniWriteStrings(file, section, {{key, value}});
}

bool IniWriteInteger(const QString& file, const QString& section, const QString& key, int value) {
    return IniWriteString(file, section, key, QString::number(value));
}

bool IniWriteBool(const QString& file, const QString& section, const QString& key, bool value) {
    return IniWriteString(file, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniWriteFloat(const QString& file, const QString& section, const QString& key, double value) {
    if (!std::isfinite(value))
        return false; // would not read back as a number
    return IniWriteString(file, section, key, ShortestDecimal(value));
}

bool IniDeleteKey(const QString& file, const QString& section, const QString& key) {
    if (!QFileInfo::exists(file))
        return true;
    return ModifyFile(file, [&](TIniDocument& doc) { return doc.Remove(section, key); });
}

bool IniEraseSection(const QString& file, const QString& section) {
    if (!QFileInfo::exists(file))
        return true;
    return ModifyFile(file, [&](TIniDocument& doc) { return doc.RemoveSection(section); });
}
