/*
 * Turns the survey's and the related-stocks window's replies into plain records and picks their
 * up/down colours. Most parsers read a JSON object through JsonMember and return nullopt when an
 * expected member is missing or of the wrong type. ParseSurveyBasic instead splits one quoted
 * comma-separated string and reads it through kBasicFields. The sector and related lists share
 * DiffOf, which reads data.diff after UnwrapCallback, and Number and Scalar accept values sent
 * either as numbers or as strings.
 */
#include "core/info/StockSurveyReplies.h"

#include "core/boards/ListRecords.h"
#include "core/quote/JsonReader.h"
#include "core/util/MarketCodes.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <cmath>

namespace {
// Up is red, down green and unchanged grey, as SurveyChangeColor and SurveyLabelColor map them.
const Argb kRed = ArgbFromRgb(255, 0, 0);
const Argb kGrey = ArgbFromRgb(128, 128, 128);
const Argb kGreen = ArgbFromRgb(0, 128, 0);

// Text of a string or number member; anything else is empty.
QString Scalar(const QJsonValue& v) {
    return (v.isString() || v.isDouble()) ? JsonText(v) : QString();
}

// A value may come as a JSON number or a numeric string; any other type gives 0.
double Number(const QJsonValue& v) {
    if (v.isDouble())
        return v.toDouble();
    return v.isString() ? StrToFloatDef(v.toString()) : 0.0;
}

// Decimal text with up to 15 significant digits and no trailing zeros.
QString Decimal(double x) {
    // Zero, including -0, prints as "0"; otherwise 'g' with 15 digits gives e.g. "12.5" for 12.5.
    return x == 0 ? QStringLiteral("0") : QString::number(x, 'g', 15);
}

// The callback wrapper is stripped before parsing. A non-object reply or a missing or non-array
// data.diff gives an empty array, which both callers treat as no rows.
QJsonArray DiffOf(const QString& reply) {
    const QJsonDocument doc = ParseJsonReply(UnwrapCallback(reply));
    if (!doc.isObject())
        return {};
    const QJsonValue diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff");
    return diff.isArray() ? diff.toArray() : QJsonArray();
}

// Field indexes the comma-split indicator body, Label and Caption name the label to fill, and Kind
// selects the formatting in ParseSurveyBasic.
struct TBasicField {
    int Field;
    const char* Label;
    const char* Caption;
    enum { AsIs, Amount, Percent, SignedPercent, Period } Kind;
};

// The order in which the labels are filled.
const TBasicField kBasicFields[] = {
    {3, "lbTime", "发布日期", TBasicField::Period},
    {2, "lb2", "每股收益", TBasicField::AsIs},
    {4, "lb4", "市盈率", TBasicField::AsIs},
    {6, "lb6", "市净率", TBasicField::AsIs},
    {5, "lb5", "每股净资产", TBasicField::AsIs},
    {7, "lb7", "营业收入", TBasicField::Amount},
    {8, "lb8", "营收同比", TBasicField::SignedPercent},
    {9, "lb9", "净利润", TBasicField::Amount},
    {10, "lb10", "净利润同比", TBasicField::SignedPercent},
    {11, "lb11", "毛利率", TBasicField::Percent},
    {12, "lb12", "净利率", TBasicField::Percent},
    {13, "lb13", "净资产收益率", TBasicField::Percent},
    {14, "lb14", "负债率", TBasicField::Percent},
    {15, "lb15", "总股本", TBasicField::Amount},
    {16, "lb16", "总市值", TBasicField::Amount},
    {17, "lb17", "流通股本", TBasicField::Amount},
    {18, "lb18", "流通市值", TBasicField::Amount},
    {19, "lb19", "每股未分配利润", TBasicField::Amount},
    {20, "lb20", "上市时间", TBasicField::AsIs},
};
} // namespace

// A NaN change fails both tests and is grey.
Argb SurveyChangeColor(double change) {
    return change > 0 ? kRed : change < 0 ? kGreen : kGrey;
}

Argb SurveyLabelColor(int effect) {
    return effect == -1 ? kGreen : effect == 1 ? kRed : kGrey;
}

std::optional<QString> ParseSurveyTitle(const QString& reply, const QString& stockName,
                                        const QString& stockCode) {
    const QJsonDocument doc = ParseJsonReply(reply);
    if (!doc.isObject())
        return std::nullopt;
    // Without a stock name the header leaves out the name and code.
    QString text = stockName.isEmpty() ? QStringLiteral("一句话认识此股")
                                       : QStringLiteral("一句话认识(%1 %2)").arg(stockName, stockCode);
    const QJsonValue data = JsonMember(doc.object(), u"data");
    // A null or absent data still gives a title with the missing-information line, while a data
    // whose text is not a string is refused.
    if (data.isNull() || data.isUndefined())
        return text + QStringLiteral("\r\n 缺少相关信息!");
    const QJsonValue line = JsonMember(data, u"text");
    if (!line.isString())
        return std::nullopt;
    return text + QStringLiteral("\r\n") + line.toString();
}

std::optional<QList<TSurveyLabel>> ParseSurveyLabels(const QString& reply, const QString& symbolId) {
    const QJsonDocument doc = ParseJsonReply(reply);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue labels = JsonMember(JsonMember(doc.object(), u"data"), symbolId);
    if (!labels.isArray())
        return std::nullopt;
    QList<TSurveyLabel> out;
    for (const QJsonValue& item : labels.toArray()) {
        const QJsonValue name = JsonMember(item, u"label_name");
        if (!name.isString())
            continue;
        const QJsonValue effect = JsonMember(item, u"effect");
        // An effect that is not a number counts as 0, neutral; a fractional one is truncated
        // toward zero by the int cast.
        out.append({name.toString(), effect.isDouble() ? int(effect.toDouble()) : 0});
    }
    return out;
}

bool ParseBKList(TDataLst& list, const QString& reply) {
    if (reply.trimmed().isEmpty())
        return false;
    const QJsonArray diff = DiffOf(reply);
    if (diff.isEmpty())
        return false;
    // Rows are built in a separate list and swapped in only when at least one was made, so a
    // refused reply leaves the caller's list as it was.
    TDataLst parsed;
    for (const QJsonValue& item : diff) {
        if (!item.isObject())
            continue;
        auto rec = std::make_unique<TBKRec>();
        rec->BKCode = Scalar(JsonMember(item, u"f12"));
        rec->BKName = Scalar(JsonMember(item, u"f14"));
        // f3 is divided by 100 and shown with two decimals: 123 gives "1.23", -5 gives "-0.05".
        rec->BKUpDown = QString::number(Number(JsonMember(item, u"f3")) / 100.0, 'f', 2);
        // The market number in f141 becomes a prefix through MarketNoToPrefix and is joined to the
        // code in f140.
        rec->StockID =
            MarketNoToPrefix(Scalar(JsonMember(item, u"f141"))) + Scalar(JsonMember(item, u"f140"));
        rec->StockName = Scalar(JsonMember(item, u"f128"));
        // The sector code doubles as the row id.
        rec->id = rec->BKCode;
        parsed.Add(std::move(rec));
    }
    if (parsed.IsEmpty())
        return false;
    list.Swap(parsed);
    return true;
}

QString SurveyReportPeriod(const QString& date) {
    static const char* const kEnds[] = {"03-31", "06-30", "09-30", "12-31"};
    static const char* const kNames[] = {"一季度", "二季度", "三季度", "四季度"};
    // Characters 5 to 9 hold month and day: "2020-09-30" gives "09-30", which matches kEnds[2], so
    // the result is "2020年三季度".
    const QString monthDay = date.mid(5, 5);
    for (int i = 0; i < 4; ++i)
        if (monthDay == QLatin1String(kEnds[i]))
            return date.left(4) + QStringLiteral("年") + QString::fromUtf8(kNames[i]);
    return date;
}

QList<TSurveyBasicItem> ParseSurveyBasic(const QString& reply) {
    // The indicator reply carries one quoted string in parentheses; the text GetBetweenLast
    // returns between the last (" and ") is split on commas.
    const QString body = GetBetweenLast(reply, QStringLiteral("(\""), QStringLiteral("\")"));
    QList<TSurveyBasicItem> out;
    if (body.isEmpty())
        return out;
    const QStringList fields = body.split(QLatin1Char(','));
    for (const TBasicField& f : kBasicFields) {
        // Table order is not index order (3 comes before 2), so with only four fields lbTime and
        // lb2 are filled and the loop stops at lb4.
        if (f.Field >= fields.size())
            break;
        const QString field = fields[f.Field];
        TSurveyBasicItem item;
        item.Label = QLatin1String(f.Label);
        item.Caption = QString::fromUtf8(f.Caption);
        switch (f.Kind) {
        case TBasicField::AsIs:
            item.Text = field;
            break;
        case TBasicField::Amount:
            item.Text = FormatAmount(StrToFloatDef(field));
            break;
        case TBasicField::Percent:
            item.Text = field + QLatin1Char('%');
            break;
        case TBasicField::SignedPercent:
            item.Text = field + QLatin1Char('%');
            // Only the year-on-year fields carry a Value, so only they can be coloured with
            // SurveyChangeColor.
            item.Coloured = true;
            item.Value = StrToFloatDef(field);
            break;
        case TBasicField::Period:
            item.Text = QStringLiteral("发布日期:") + SurveyReportPeriod(field);
            break;
        }
        out.append(item);
    }
    return out;
}

std::optional<QList<TSurveyEvent>> ParseSurveyEvents(const QString& document) {
    const QJsonDocument doc = ParseJsonReply(document);
    if (!doc.isObject())
        return std::nullopt;
    // Events sit under Result.DaShiTiXingList; items that are not objects are skipped, and missing
    // members become empty strings.
    const QJsonValue events = JsonMember(JsonMember(doc.object(), u"Result"), u"DaShiTiXingList");
    if (!events.isArray())
        return std::nullopt;
    QList<TSurveyEvent> out;
    for (const QJsonValue& item : events.toArray()) {
        if (!item.isObject())
            continue;
        // left(10) keeps the date of a timestamp, e.g. "2020-01-02 00:00:00" gives "2020-01-02".
        out.append({Scalar(JsonMember(item, u"NoticeDate")).left(10), Scalar(JsonMember(item, u"EventType")),
                    Scalar(JsonMember(item, u"Content"))});
    }
    return out;
}

std::optional<QList<TMapCol>> ParseIncomeMap(const QString& reply, int valueType) {
    if (reply.trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument doc = ParseJsonReply(reply);
    // Unlike the other feeds, this reply must be a bare JSON array.
    if (!doc.isArray())
        return std::nullopt;
    const QStringView key = valueType == 0 ? QStringView(u"yyzsr") : QStringView(u"gsjlr");
    QList<TMapCol> out;
    for (const QJsonValue& item : doc.array()) {
        const QJsonValue date = JsonMember(item, u"date");
        if (!date.isString())
            continue;
        TMapCol col;
        // A date of "2020-09-30" gives year 2020 and quarter "09-30".
        col.year = StrToIntDef(date.toString().left(4));
        col.quarter = date.toString().mid(5, 5);
        const double amount = ParseAmount(Scalar(JsonMember(item, key)));
        // The range test keeps the cast within qint64's range, so a NaN, infinite or huge amount
        // becomes 0; the cast drops fractions, e.g. 1234.9 becomes 1234.
        col.Amt = std::isfinite(amount) && std::fabs(amount) < 9e18 ? qint64(amount) : 0;
        out.append(col);
    }
    return out;
}

std::optional<QList<TXGStock>> ParseXGStocks(const QString& reply) {
    const QJsonArray diff = DiffOf(reply);
    QList<TXGStock> out;
    for (const QJsonValue& item : diff) {
        if (!item.isObject())
            continue;
        TXGStock s;
        // Market "0" gives sz; any other value, or none, gives sh.
        const QString prefix = Scalar(JsonMember(item, u"f13")) == QLatin1String("0") ? QStringLiteral("sz")
                                                                                      : QStringLiteral("sh");
        s.StockCode = Scalar(JsonMember(item, u"f12"));
        s.StockID = prefix + s.StockCode;
        s.StockName = Scalar(JsonMember(item, u"f14"));
        // f2 and f3 are divided by 100: f2 1234 gives "12.34", f3 -56 gives "-0.56%".
        s.CurPrice = Decimal(Number(JsonMember(item, u"f2")) / 100.0);
        s.UpDown = Decimal(Number(JsonMember(item, u"f3")) / 100.0) + QLatin1Char('%');
        out.append(s);
    }
    // An empty list, whether the reply was unusable or held no objects, comes back as nullopt.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}
