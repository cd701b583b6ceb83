/*
 * Maps a security, an adjustment (nofq, qfq, hfq) and a bar kind (D, W, M) to a cache file under
 * the program's data folder, rejecting IDs that could lead outside it. The file holds
 * "d,o,c,h,l,v;" pieces, then a newline and an optional partial line. ParseKLineCache appends the
 * pieces it accepts and flags a broken piece, an incomplete series or a shutdown. SaveToIni will
 * not replace a file that holds more readable bars than the new list, and it writes atomically.
 * LockCacheFile gives each cleaned path one mutex, returned locked.
 */
#include "core/charts/KLineCache.h"

#include "core/AppGlobals.h"
#include "core/charts/ChartNumbers.h"
#include "core/charts/KLineParse.h"
#include "core/settings/AtomicFile.h"
#include "core/util/MarketCodes.h"
#include "core/util/NumberRoutines.h"
#include "core/util/RealNumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>

namespace {
const QLatin1StringView kPartialMark("partial");

bool IsSafePathChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '.' || u == ':';
}
} // namespace

bool IsBarKind(const QString& kind) {
    return kind == QLatin1String("D") || kind == QLatin1String("W") || kind == QLatin1String("M");
}

bool IsAdjustment(const QString& fq) {
    return fq == QLatin1String("nofq") || fq == QLatin1String("qfq") || fq == QLatin1String("hfq");
}

// Trims the ID, and lowercases all of it only when its first two letters are sh, sz or hk in any
// case: " SH600000 " becomes "sh600000". Other IDs keep their case.
QString NormalizedChartID(const QString& stockId) {
    const QString id = stockId.trimmed();
    const QString head = id.left(2).toLower();
    if (head == QLatin1String("sh") || head == QLatin1String("sz") || head == QLatin1String("hk"))
        return id.toLower();
    return id;
}

// Returns empty for an ID containing "..", an ID with a character outside letters, digits, '_',
// '.' and ':', one that IsWellFormedStockID rejects, or an A-share without an sh or sz prefix. A
// ':' is written as "%3A" in the folder name.
QString CacheFolderName(const QString& stockId) {
    const QString id = NormalizedChartID(stockId);
    if (id.isEmpty() || id.contains(QLatin1String("..")) || !IsWellFormedStockID(id))
        return {};
    for (QChar c : id)
        if (!IsSafePathChar(c))
            return {};
    if (MarketOf(id) == StockMarket::AShare && !id.startsWith(QLatin1String("sh")) &&
        !id.startsWith(QLatin1String("sz")))
        return {};
    QString name = id;
    name.replace(QLatin1Char(':'), QLatin1String("%3A"));
    return name;
}

// Example for an accepted ID: sh600000, qfq and W give AppPath() + "data/sh600000/KLineWqfq.txt".
// Any invalid part, or an empty AppPath, gives an empty path.
QString KLineCachePath(const QString& stockId, const QString& fq, const QString& kind) {
    const QString folder = CacheFolderName(stockId);
    if (folder.isEmpty() || !IsBarKind(kind) || !IsAdjustment(fq) || AppPath().isEmpty())
        return {};
    return AppPath() + QStringLiteral("data/") + folder + QStringLiteral("/KLine") + kind + fq +
           QStringLiteral(".txt");
}

// Spellings of one path that QDir::cleanPath makes equal share one mutex. The table's own mutex is
// held only while the entry is found or made, and the wait for the file's lock happens outside it.
std::unique_lock<std::mutex> LockCacheFile(const QString& path) {
    static std::mutex guard;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    std::shared_ptr<std::mutex> lock;
    {
        std::lock_guard g(guard);
        auto& slot = locks[QDir::cleanPath(path)];
        if (!slot)
            slot = std::make_shared<std::mutex>();
        lock = slot; // never removed, so the mutex outlives every holder
    }
    return std::unique_lock<std::mutex>(*lock);
}

namespace {
// This program writes only real prices; anything else in the file is not its own.
bool ReadCachePrice(QByteArrayView text, double& price) {
    price = ReadChartNumber(text, qQNaN());
    return IsRealPriceNumber(price);
}

// One "d,o,c,h,l,v" piece; false when it has fewer than 6 fields, a date that
// is no real day, or a number that is not a real price or volume.
bool ReadCachePiece(QByteArrayView piece, TDayData& b) {
    QByteArrayView f[6];
    int n = 0;
    qsizetype from = 0;
    // Splits at most six fields: anything after a sixth comma is ignored, and a piece with fewer
    // than five commas fails.
    while (n < 6) {
        const qsizetype comma = piece.indexOf(',', from);
        if (comma < 0) {
            f[n++] = piece.sliced(from);
            break;
        }
        f[n++] = piece.sliced(from, comma - from);
        from = comma + 1;
    }
    if (n < 6)
        return false;
    b.d = QString::fromLatin1(f[0].trimmed());
    // A volume that cannot be read becomes -1, which fails the b.v >= 0 test.
    b.v = ReadChartWhole(f[5], -1);
    return IsBarDate(b.d) && ReadCachePrice(f[1], b.o) && ReadCachePrice(f[2], b.c) &&
           ReadCachePrice(f[3], b.h) && ReadCachePrice(f[4], b.l) && b.v >= 0;
}
} // namespace

TCacheRead ParseKLineCache(const QByteArray& bytes, TDayDataList& list) {
    TCacheRead r;
    r.existed = true;
    r.complete = true;
    QByteArray text = bytes;
    // CRs are dropped, so files with CRLF endings parse the same as LF files.
    if (text.contains('\r'))
        text.replace("\r", "");
    // The bars end at the last ";"; the lines after it may hold the partial mark.
    const qsizetype end = text.lastIndexOf(';') + 1;
    const QByteArrayView partial(kPartialMark.data(), kPartialMark.size());
    // The series counts as incomplete only if some trailer line is exactly "partial".
    for (const QByteArray& line : text.sliced(end).split('\n'))
        r.complete = r.complete && line != partial;
    QByteArray joined = text.first(end);
    if (joined.contains('\n'))
        joined.replace("\n", ""); // the lines are joined
    list.Items().reserve(size_t(list.Count() + joined.count(';')));
    const QByteArrayView all(joined);
    qsizetype from = 0;
    while (from < all.size()) {
        // A shutdown stops the parse with closing set, and the bars read so far stay in the list.
        if (AppClosing.load()) {
            r.closing = true;
            break;
        }
        // The ';' is always found, because joined ends with the ';' at end - 1.
        const qsizetype semi = all.indexOf(';', from);
        TDayData b;
        // The list keeps the bars that came before the bad piece.
        if (!ReadCachePiece(all.sliced(from, semi - from), b)) {
            r.broken = true; // a piece this program would not write, before the end
            break;
        }
        list.Append(std::move(b));
        from = semi + 1;
    }
    // Text with no ';' at all is broken unless it is blank or only the partial mark.
    if (end == 0 && !text.trimmed().isEmpty() && text.trimmed() != partial)
        r.broken = true;
    return r;
}

TCacheRead LoadLocalData(const QString& stockId, const QString& fq, const QString& kind, TDayDataList& list) {
    // DelAll empties the list and DataKey even when no file is read. A missing file or an invalid
    // path returns a default TCacheRead and leaves DataKey empty.
    list.DelAll();
    const QString path = KLineCachePath(stockId, fq, kind);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const TCacheRead r = ParseKLineCache(f.readAll(), list);
    // DataKey joins ID, kind and adjustment, for example sh600000Wqfq.
    list.DataKey = NormalizedChartID(stockId) + kind + fq;
    return r;
}

// Writes the bars in list order on one line, with o, c, h and l in ShortestDecimal form. Then
// comes a newline and, for an incomplete series, the partial line that ParseKLineCache looks for.
QString FormatKLineCache(const TDayDataList& list, bool complete) {
    QString out;
    out.reserve(list.Count() * 48);
    for (const TDayData& b : list.Items()) {
        out += b.d;
        for (double x : {b.o, b.c, b.h, b.l})
            out += QLatin1Char(',') + ShortestDecimal(x);
        out += QLatin1Char(',') + QString::number(b.v) + QLatin1Char(';');
    }
    out += QLatin1Char('\n');
    if (!complete)
        out += kPartialMark + QLatin1Char('\n');
    return out;
}

namespace {
// The bars of the file that pass the reader's checks; a file with any other
// piece counts as empty, so it never outweighs a good download.
int GoodBarsInFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    TDayDataList held;
    const TCacheRead read = ParseKLineCache(f.readAll(), held);
    return read.broken ? 0 : held.Count();
}
} // namespace

bool SaveToIni(const QString& stockId, const QString& fq, const QString& kind, const TDayDataList& list,
               bool complete, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString path = KLineCachePath(stockId, fq, kind);
    if (path.isEmpty())
        return fail(QStringLiteral("not a cacheable series: ") + stockId + kind + fq);
    // A broken file counts 0 bars and so never blocks a save. A longer good file is kept, and
    // false is returned with error left untouched.
    if (GoodBarsInFile(path) > list.Count())
        return false; // the larger cache stays; not a failure to report
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of ") + path);
    QString why;
    // The message that reaches error names the path, followed by the reason WriteFileAtomically
    // put in why.
    if (!WriteFileAtomically(path, FormatKLineCache(list, complete).toUtf8(), why))
        return fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + why);
    return true;
}
