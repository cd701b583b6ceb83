/*
 * Keeps CurDate and TradeDate current and downloads the fixed sectors' member lists, with all
 * network work on a one-shot worker. Each tick copies the main-thread state into a TSnapshot and
 * returns at once when nothing is due. Otherwise it starts a worker that runs RunLookups and, when
 * asked, the margin refresh. The worker hands a TResult back through CallOnMainThread to Apply,
 * which alone writes the dates, the merged sector list, the retry flag and the refresh stamp. A
 * tick while a worker is still out does nothing.
 */
#include "core/cycle/MarketClock.h"

#include "core/AppGlobals.h"
#include "core/cycle/OneShotWorker.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/quote/JsonReader.h"
#include "core/quote/StockInfo.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/util/MarketCodes.h"
#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <QUrl>

namespace {
// Both formats are compared as text: fixed-width digit strings sort like the times they hold,
// which FixBKDue depends on.
const QString kDayFormat = QStringLiteral("yyyyMMdd");
const QString kStampFormat = QStringLiteral("yyyyMMddhhmm");
// File-wide, read and written only through FixRefreshStamp and SetFixRefreshStamp; it stays empty
// until the first complete download.
QString fixRefreshStamp;

// A part that is cut short or is not a number gives def: mid past the end yields an empty string,
// which fails toInt.
int PartOrDefault(const QString& text, int from, int length, int def) {
    bool ok = false;
    const int value = text.mid(from, length).toInt(&ok);
    return ok ? value : def;
}

QString Encoded(const QString& word) {
    return QString::fromLatin1(QUrl::toPercentEncoding(word));
}
} // namespace

// A text such as "ab" gives all three default parts, so def itself. A month part "13" reads as a
// number but makes the QDate invalid, so the result is def again.
QDate ParseDateDef(const QString& text, const QDate& def) {
    const QDate date(PartOrDefault(text, 0, 4, def.year()), PartOrDefault(text, 5, 2, def.month()),
                     PartOrDefault(text, 8, 2, def.day()));
    return date.isValid() ? date : def;
}

QDate GetCurDate(const QDate& today) {
    WriteLog(QStringLiteral("GetCurDate1"));
    const QString reply =
        GetUrlText(HostBase(QStringLiteral("Quote")) + QStringLiteral("/q=marketStat,stdunixtime"),
                   QStringLiteral("936"), QStringLiteral("取得当前日期"));
    // The date is taken from between the first quote and the first "|" and cut to 19 characters.
    // An empty or failed reply leaves nothing there, so every part falls back to today.
    const QString text = GetBetween(reply, QStringLiteral("\""), QStringLiteral("|")).left(19);
    WriteLog(QStringLiteral("GetCurDate2:") + text);
    const QDate result = ParseDateDef(text, today);
    WriteLog(QStringLiteral("GetCurDate3"));
    return result;
}

QDate GetTradeDate(const QDate& today) {
    WriteLog(QStringLiteral("GetTradeDate1"));
    // No record gives an empty text, which ParseDateDef turns into today.
    const std::unique_ptr<TStockRec> rec = GetStockInfo(QStringLiteral("sh000001"));
    return ParseDateDef(rec ? rec->Day : QString(), today);
}

QString FixBKListUrl(const QString& sectorCode) {
    // The service's fixed query words are [Hosts] values, so a changed word can be
    // followed without a new build; the stamp ends with the space the service was
    // always sent, percent-encoded like every other word.
    const QString callback = HostValue(QStringLiteral("FixBKCallback"),
                                       QStringLiteral("jQuery112304824417925658613_1608627913125"));
    const QString token = HostValue(QStringLiteral("FixBKToken"), QStringLiteral("bqtwxn"));
    const QString stamp = HostValue(QStringLiteral("FixBKStamp"), QStringLiteral("1608627913126"));
    // Only sectorCode comes from the caller. It and the [Hosts] words are percent-encoded, so the
    // stamp's trailing space goes out as %20.
    return HostBase(QStringLiteral("List")) + QStringLiteral("/api/qt/clist/get?cb=") + Encoded(callback) +
           QStringLiteral("&pn=1&pz=1000&po=1&np=1&ut=") + Encoded(token) +
           QStringLiteral("&fltt=2&invt=2&fid=f3&fs=b:") + Encoded(sectorCode) +
           QStringLiteral("+f:!50&fields=F2,F13,F12,F14,F18,F3,F8&_=") + Encoded(stamp + QLatin1Char(' '));
}

void ParseFixBKReply(const QString& reply, const QString& bkName, TFixBKLst& into) {
    // A reply that does not parse yields an empty diff array, so nothing is added.
    const QJsonDocument doc = ParseJsonReply(UnwrapCallback(reply));
    const QJsonArray diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff").toArray();
    for (const QJsonValue& item : diff) {
        // An f13 of "1" selects the sh prefix and any other value sz; f12 supplies the code.
        const QString prefix = JsonText(JsonMember(item, u"f13")) == QLatin1String("1")
                                   ? QStringLiteral("sh")
                                   : QStringLiteral("sz");
        const QString id = prefix + JsonText(JsonMember(item, u"f12"));
        // The members become rows and quote requests: only well-formed ids get in.
        if (IsWellFormedStockID(id))
            into.Add(bkName, id);
    }
}

TFixBKDownload DownloadFixBK() {
    TFixBKDownload result;
    // came[i] stays false for a failed request and for a reply with no well-formed members, so
    // Complete() is false after any such sector.
    for (size_t i = 0; i < FixBKDefs().size(); ++i) {
        const TFixBKDef& def = FixBKDefs()[i];
        bool ok = false;
        QString text, errText;
        DoGetUrl(FixBKListUrl(QLatin1String(def.Code)), QStringLiteral("UTF8"), ok, text, errText);
        if (!ok)
            continue;
        const QString name = QString::fromUtf8(def.Name);
        TFixBKLst members;
        ParseFixBKReply(text, name, members);
        result.came[i] = !members.IsEmpty();
        for (const TFixBK& entry : members)
            result.list.Add(entry.BKName, entry.StockID);
    }
    return result;
}

// The result is grouped by sector in FixBKDefs() order. Each sector's rows come from fresh when it
// came and from last otherwise. Rows of last whose sector name matches no definition are dropped.
TFixBKLst MergeFixBK(const TFixBKLst& last, const TFixBKDownload& fresh) {
    TFixBKLst merged;
    for (size_t i = 0; i < FixBKDefs().size(); ++i) {
        const QString name = QString::fromUtf8(FixBKDefs()[i].Name);
        for (const TFixBK& entry : fresh.came[i] ? fresh.list : last)
            if (entry.BKName == name)
                merged.Add(entry.BKName, entry.StockID);
    }
    return merged;
}

QString FixRefreshStamp() {
    return fixRefreshStamp;
}
void SetFixRefreshStamp(const QString& stamp) {
    fixRefreshStamp = stamp;
}

// Both checks compare fixed-width digit strings. With curDate D, a stamp of D0935 exceeds D0931,
// so nothing is due again that day; an empty stamp never exceeds it. After that, an empty list is
// due at once. A filled list waits until now reads past 09:31 of its own date: at 09:31 "…0931" is
// not greater, but at 09:32 it is.
bool FixBKDue(const QString& stamp, const QString& curDate, bool listEmpty, const QDateTime& now) {
    const QString morning = QStringLiteral("0931");
    if (stamp > curDate + morning)
        return false;
    return listEmpty || now.toString(kStampFormat) > now.date().toString(kDayFormat) + morning;
}

// Copied on the main thread at the tick so the worker reads no shared state. today is the local
// date as yyyyMMdd, and a date is looked up whenever the stored one differs from it.
struct TMarketClock::TSnapshot {
    QString today;
    QString curDate;
    QString tradeDate;
    QString stamp;
    bool listEmpty = true;
    bool retryFix = false; // the last download left a sector out
    bool marginMissing = false;
    bool needCurDate() const { return curDate != today; }
    bool needTradeDate() const { return tradeDate != today; }
};

// Filled on the worker. tradeDate stays empty and fix untouched for lookups that were not run,
// which is why Apply tests the snapshot and fixDownloaded before using them.
struct TMarketClock::TResult {
    QString curDate;
    QString tradeDate;
    bool fixDownloaded = false;
    bool marginRefreshed = false;
    TFixBKDownload fix;
    QString stamp;
};

// An empty now is replaced by the local clock, so FNow is always callable.
TMarketClock::TMarketClock(TNow now, QObject* parent)
    : QObject(parent), FNow(now ? std::move(now) : TNow([] { return QDateTime::currentDateTime(); })) {}

TMarketClock::~TMarketClock() {
    // A lookup still out finishes on its own; its results are dropped with this object.
    TWorkerThread::Dispose(std::move(FLookup));
}

bool TMarketClock::Busy() const {
    return FLookup && !FLookup->finished();
}

void TMarketClock::MarketClockTick() {
    // A tick while the worker is out changes nothing; a finished worker is released only here or
    // in the destructor.
    if (Busy())
        return;
    FLookup.reset();
    const QDateTime now = FNow();
    TSnapshot snapshot{now.date().toString(kDayFormat),
                       CurDate(),
                       TradeDate(),
                       FixRefreshStamp(),
                       FixBKLst().IsEmpty(),
                       FFixRetry,
                       FMarginRetry.missing && FMarginRetry.refresh && FMarginRetry.missing()};
    // Nothing starts when both dates match today, no sector or margin retry is pending and
    // FixBKDue says no.
    if (!snapshot.needCurDate() && !snapshot.needTradeDate() && !snapshot.retryFix &&
        !snapshot.marginMissing && !FixBKDue(snapshot.stamp, snapshot.curDate, snapshot.listEmpty, now))
        return;
    FLookup = std::make_unique<TOneShotWorker>(
        QStringLiteral("TMarketClock"), this,
        [this, snapshot, nowFn = FNow, refreshMargin = FMarginRetry.refresh](TOneShotWorker& worker) {
            TResult result = RunLookups(snapshot, nowFn, worker);
            if (snapshot.marginMissing && !worker.stopRequested()) {
                refreshMargin();
                result.marginRefreshed = true;
            }
            if (!worker.stopRequested())
                worker.CallOnMainThread([&] { Apply(snapshot, result); });
        });
}

TMarketClock::TResult TMarketClock::RunLookups(const TSnapshot& snapshot, const TNow& now,
                                               const TOneShotWorker& worker) {
    TResult result;
    // curDate is resolved first because FixBKDue is checked against the fresh value, not the
    // snapshot's. A stop request between steps returns what is done so far, with fixDownloaded
    // false.
    const QDate today = QDate::fromString(snapshot.today, kDayFormat);
    result.curDate = snapshot.needCurDate() ? GetCurDate(today).toString(kDayFormat) : snapshot.curDate;
    if (worker.stopRequested())
        return result;
    if (snapshot.needTradeDate())
        result.tradeDate = GetTradeDate(today).toString(kDayFormat);
    if (worker.stopRequested() ||
        !(snapshot.retryFix || FixBKDue(snapshot.stamp, result.curDate, snapshot.listEmpty, now())))
        return result;
    result.fix = DownloadFixBK();
    // The stamp is the clock after the download, not at the tick.
    result.stamp = now().toString(kStampFormat);
    result.fixDownloaded = true;
    return result;
}

void TMarketClock::Apply(const TSnapshot& snapshot, TResult& result) {
    if (snapshot.needCurDate())
        SetCurDate(result.curDate);
    if (snapshot.needTradeDate())
        SetTradeDate(result.tradeDate);
    if (result.fixDownloaded) {
        // FFixRetry makes the next tick download again whatever FixBKDue says. The stamp advances
        // only after a complete download, so after an incomplete one FixBKDue still sees the
        // earlier stamp.
        FixBKLst() = MergeFixBK(FixBKLst(), result.fix);
        FFixRetry = !result.fix.Complete();
        if (!FFixRetry)
            SetFixRefreshStamp(result.stamp);
        const auto settings = Settings();
        // shown follows FixBKDefs() positions, as came does.
        const bool shown[] = {settings->ShowFixBK815, settings->ShowFixBK816, settings->ShowFixBK817};
        for (size_t i = 0; i < FixBKDefs().size(); ++i) {
            // A sector that did not come keeps its rows as they are.
            if (shown[i] && result.fix.came[i] && FFillFixBK)
                FFillFixBK(QString::fromUtf8(FixBKDefs()[i].Name));
        }
    }
    // arrived runs only after the worker has run refresh, and it runs on the main thread.
    if (result.marginRefreshed && FMarginRetry.arrived)
        FMarginRetry.arrived();
    Q_EMIT lookupsApplied();
}
