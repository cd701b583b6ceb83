#include "core/charts/KLineCache.h"

#include "core/AppGlobals.h"
#include "core/settings/AtomicFile.h"
#include "core/util/MarketCodes.h"
#include "core/util/NumberRoutines.h"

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

QString NormalizedChartID(const QString& stockId) {
    const QString id = stockId.trimmed();
    const QString head = id.left(2).toLower();
    if (head == QLatin1String("sh") || head == QLatin1String("sz") || head == QLatin1String("hk"))
        return id.toLower();
    return id;
}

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

QString KLineCachePath(const QString& stockId, const QString& fq, const QString& kind) {
    const QString folder = CacheFolderName(stockId);
    if (folder.isEmpty() || !IsBarKind(kind) || !IsAdjustment(fq) || AppPath().isEmpty())
        return {};
    return AppPath() + QStringLiteral("data/") + folder + QStringLiteral("/KLine") + kind + fq +
           QStringLiteral(".txt");
}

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

TCacheRead ParseKLineCache(const QString& text, TDayDataList& list) {
    TCacheRead r;
    r.existed = true;
    QString joined = text;
    joined.remove(QLatin1Char('\r'));
    const QStringList lines = joined.split(QLatin1Char('\n'));
    r.complete = !lines.contains(kPartialMark);
    joined = lines.join(QString());
    const QStringList pieces = joined.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (AppClosing.load()) {
            r.closing = true;
            break;
        }
        const QStringList f = pieces[i].split(QLatin1Char(','));
        if (f.size() < 6) {
            // Only the end of the file (the line break, the partial mark) may be short.
            const QString rest = pieces.mid(i).join(QString());
            r.broken = !(rest.isEmpty() || rest == kPartialMark);
            break;
        }
        TDayData b;
        b.d = f[0].trimmed();
        b.o = StrToFloatDef(f[1], 0);
        b.c = StrToFloatDef(f[2], 0);
        b.h = StrToFloatDef(f[3], 0);
        b.l = StrToFloatDef(f[4], 0);
        b.v = StrToInt64Def(f[5].trimmed(), 0);
        list.Append(std::move(b));
    }
    return r;
}

TCacheRead LoadLocalData(const QString& stockId, const QString& fq, const QString& kind, TDayDataList& list) {
    list.DelAll();
    const QString path = KLineCachePath(stockId, fq, kind);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const TCacheRead r = ParseKLineCache(QString::fromUtf8(f.readAll()), list);
    list.DataKey = NormalizedChartID(stockId) + kind + fq;
    return r;
}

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
int BarsInFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count(';'));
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
    if (BarsInFile(path) > list.Count())
        return false; // the larger cache stays; not a failure to report
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of ") + path);
    QString why;
    if (!WriteFileAtomically(path, FormatKLineCache(list, complete).toUtf8(), why))
        return fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + why);
    return true;
}
