/*
 * Turns each reply of the overall market view into plain records. The helpers read members and
 * figures leniently, so a missing or garbled field becomes 0 or blank text instead of a failure. A
 * parser returns false only when the reply as a whole lacks its data. Every parser makes its
 * checks before it writes into the caller's object, so a false return leaves that object as it
 * was. ParseYDCount folds many movement entries into one record per security through a hash that
 * points into an owning vector.
 */
#include "core/overview/OverviewReplies.h"

#include "core/boards/UnusualTypes.h"
#include "core/quote/JsonReader.h"
#include "core/util/RealNumbers.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {

// Present: exists and is neither null nor empty.
bool Present(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull())
        return false;
    if (v.isString())
        return !v.toString().isEmpty();
    if (v.isArray())
        return !v.toArray().isEmpty();
    if (v.isObject())
        return !v.toObject().isEmpty();
    // Numbers and booleans count as present, 0 and false included.
    return true;
}

// Parses the member's text as JsonText gives it, so unparseable text reads as 0; a parsed value
// goes through RealOr with 0 as its fallback.
double Number(const QJsonValue& v) {
    bool ok = false;
    const double d = JsonText(v).trimmed().toDouble(&ok);
    return ok ? RealOr(d, 0.0) : 0.0;
}

// The same reading as Number, but it reports whether a real number came, so a row can tell a true
// 0 change from a "-".
bool IsNumber(const QJsonValue& v) {
    bool ok = false;
    const double d = JsonText(v).trimmed().toDouble(&ok);
    return ok && IsRealNumber(d);
}

// A garbled feed can send any number: one outside the years 1970..9999 is
// not converted to whole seconds at all, and shows no time.
QString CreatedAtTime(const QJsonValue& v) {
    constexpr double kLastSecond = 253402300799.0; // 9999-12-31 23:59:59 UTC
    bool ok = false;
    const double seconds = JsonText(v).trimmed().toDouble(&ok);
    // The negated range test also rejects NaN, since every comparison with NaN is false; -5 or
    // 3e11 both give an empty time.
    if (!ok || !(seconds >= 0 && seconds <= kLastSecond))
        return QString();
    return MessageTime(qint64(seconds));
}

QString Text(const QJsonValue& obj, const char* name) {
    return JsonText(JsonMember(obj, QString::fromLatin1(name)));
}

// A count or price shown as the reply wrote it; blank when it reads as no
// real number.
QString FigureText(const QJsonValue& obj, const char* name, int maxIntegerDigits = kMaxFigureIntegerDigits) {
    const QString text = Text(obj, name);
    return IsRealNumberText(text, maxIntegerDigits) ? text : QString();
}

QJsonValue Member(const QJsonValue& obj, const char* name) {
    return JsonMember(obj, QString::fromLatin1(name));
}

// The object of a reply or of its callback wrapper; null when it is not JSON.
QJsonValue Document(const QString& text) {
    // A document that is an array or a scalar also gives null, as text that is not JSON does.
    const QJsonDocument doc = ParseJsonReply(text);
    if (doc.isObject())
        return doc.object();
    return QJsonValue();
}

// The callback's argument, cut at the last ")" so a ")" in a name stays in.
QJsonValue Unwrapped(const QString& reply) {
    return Document(UnwrapCallback(reply));
}

bool Bullish(int type) {
    // The first table entry with the code decides, and Way 1 marks it bullish.
    for (const TUnusualType& t : UnusualTypes())
        if (t.Code == type)
            return t.Way == 1;
    return false; // a type outside the table counts as bearish
}

QString CountId(const QJsonValue& move) {
    const QString market = Text(move, "m").trimmed();
    // Market "1" gives "sh" and anything else, blank included, gives "sz"; m "1" with c "600000"
    // gives "sh600000". The code itself is not trimmed.
    return (market == QLatin1String("1") ? QStringLiteral("sh") : QStringLiteral("sz")) + Text(move, "c");
}

} // namespace

bool ParseMarketIndicator(const QString& reply, TMarketMood& into) {
    const QJsonValue data = Member(Document(reply), "data");
    if (!Present(data))
        return false;
    // Heat and the ratio become numbers (0 when unreadable), while the counts keep their reply
    // text, or are blank when they are no real number.
    into.Heat = Number(Member(data, "market_temperature"));
    into.RiseCount = FigureText(data, "rise_count");
    into.FallCount = FigureText(data, "fall_count");
    into.StayCount = FigureText(data, "stay_count");
    into.LimitUpCount = FigureText(data, "limit_up_count");
    into.LimitDownCount = FigureText(data, "limit_down_count");
    into.BrokenCount = FigureText(data, "limit_up_broken_count");
    into.BrokenRatio = Number(Member(data, "limit_up_broken_ratio"));
    return true;
}

bool ParseIndexList(const QString& reply, std::vector<TIndexRow>& into) {
    // The unwrapped text is upper-cased as a whole before parsing, so names and text values, index
    // names and codes included, come through in upper case.
    const QJsonValue diff = Member(Member(Document(UnwrapCallback(reply).toUpper()), "data"), "diff");
    // An empty list fails just like a missing one, so the caller keeps its old rows.
    if (!diff.isArray() || diff.toArray().isEmpty())
        return false;
    std::vector<TIndexRow> rows;
    for (const QJsonValue item : diff.toArray()) {
        TIndexRow row;
        row.Name = Text(item, "f14");
        row.Code = Text(item, "f12");
        row.Market = Text(item, "f13").trimmed();
        row.Value = FigureText(item, "f2", kMaxPriceIntegerDigits);
        row.Change = Number(Member(item, "f3"));
        row.HasChange = IsNumber(Member(item, "f3"));
        row.Up = FigureText(item, "f104");
        row.Down = FigureText(item, "f105");
        row.Flat = FigureText(item, "f106");
        rows.push_back(std::move(row));
    }
    // A row without a change ("-") follows every real one.
    std::stable_partition(rows.begin(), rows.end(), [](const TIndexRow& r) { return r.HasChange; });
    into = std::move(rows);
    return true;
}

bool ParseAmtWay(const QString& reply, TNorthbound& into) {
    // A blank reply is rejected before it is unwrapped.
    if (reply.trimmed().isEmpty())
        return false;
    const QJsonValue data = Member(Unwrapped(reply), "data");
    if (!Present(data))
        return false;
    // A side missing from the data reads 0 for that side, not a failure.
    into.Shanghai = Number(Member(Member(data, "hk2sh"), "dayNetAmtIn"));
    into.Shenzhen = Number(Member(Member(data, "hk2sz"), "dayNetAmtIn"));
    return true;
}

bool ParseBKYD(const QString& reply, TDataLst& into) {
    if (reply.trimmed().isEmpty())
        return false;
    const QJsonValue messages = Member(Document(reply), "Messages");
    // Only a missing or non-array list fails; an empty array is accepted and empties the table.
    if (!messages.isArray())
        return false;
    TDataLst rows;
    int sn = 0;
    for (const QJsonValue item : messages.toArray()) {
        auto rec = std::make_unique<TBKYD>();
        rec->SN = sn++;
        rec->id = Text(item, "Id");
        const QJsonValue sector = Member(item, "BkjInfo");
        rec->BKID = Text(sector, "Id");
        rec->BKName = Text(sector, "Name");
        rec->BkYiDongType = Text(item, "BkYiDongType");
        rec->Msg = Text(item, "Title");
        // An unreadable or out-of-range CreatedAt leaves Time empty.
        rec->Time = CreatedAtTime(Member(item, "CreatedAt"));
        rows.Add(std::move(rec));
    }
    into.Swap(rows);
    return true;
}

bool ParseYDCount(const QString& reply, TDataLst& into) {
    const QJsonValue data = Member(Unwrapped(reply), "data");
    // A blank reply needs no check of its own here, since it has no data member.
    if (!Present(data))
        return false;
    const QJsonValue all = Member(data, "allstock");
    if (!all.isArray())
        return false;
    std::vector<std::unique_ptr<TYDCount>> counts;
    QHash<QString, TYDCount*> byId;
    // byId maps each id to the record owned by counts, so repeated entries of one security add to
    // a single record; the pointers stay valid as counts grows because the records live on the
    // heap.
    for (const QJsonValue move : all.toArray()) {
        const QString id = CountId(move);
        // A new id default-inserts a null pointer into its slot, and the reference lets the branch
        // below fill that slot.
        TYDCount*& rec = byId[id];
        if (!rec) {
            counts.push_back(std::make_unique<TYDCount>());
            rec = counts.back().get();
            rec->id = rec->StockID = id;
            // The name comes from the security's first entry.
            rec->StockName = Text(move, "n");
        }
        ++rec->YDCount;
        // A type past the range of int is no known type, not undefined behaviour.
        ++(Bullish(JsonTextToInt(Member(move, "t"))) ? rec->LDCount : rec->LKCount);
        rec->SortValue = rec->YDCount;
    }
    // The sort is stable, so equal counts keep their order of first appearance: A 3, B 5, C 3 sort
    // to B, A, C.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a->SortValue > b->SortValue; });
    if (counts.size() > size_t(kYDCountRows))
        counts.resize(size_t(kYDCountRows));
    TDataLst rows;
    int sn = 0;
    for (auto& rec : counts) {
        rec->SN = ++sn;
        rows.Add(std::move(rec));
    }
    into.Swap(rows);
    return true;
}

// fromSecsSinceEpoch reads the seconds as UTC, and the time is then shown in the machine's zone; 0
// becomes 08:00 in a UTC+8 zone.
QString MessageTime(qint64 createdAt) {
    return QDateTime::fromSecsSinceEpoch(createdAt).toLocalTime().toString(QStringLiteral("hh:mm"));
}
