/*
 * Builds the texts and snapshots the quote tests feed to the decoder and compare afterwards. A GBK
 * fixture is decoded to text, and a 53-field sample becomes v_<id>="..." statements, optionally
 * with single indices overwritten. A record is flattened to a string list so that two decodes can
 * be compared whole.
 */
#include "QuoteTestData.h"

#include "core/AppGlobals.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString RealShenzhenReply() {
    QStringDecoder gbk("GBK");
    return gbk(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk")));
}

// Encodes text back to GBK bytes, the form a raw reply arrives in before decoding.
QByteArray ToGbk(const QString& text) {
    QStringEncoder gbk("GBK");
    return gbk(text);
}

// Index 29 is left empty, so there are no recent trades, and index 30 holds the 14-digit stamp.
// Tests change single indices through the changes map of Statement.
QStringList SampleQuoteFields() {
    // Prices around 10.50; quantities and other values differ from each other,
    // so a field read from the wrong index shows.
    return {"1",
            "浦发银行",
            "600000",
            "10.52",
            "10.50",
            "10.48",
            "123456",
            "60000",
            "63456",
            "10.51",
            "101",
            "10.50",
            "102",
            "10.49",
            "103",
            "10.48",
            "104",
            "10.47",
            "105",
            "10.52",
            "201",
            "10.53",
            "202",
            "10.54",
            "203",
            "10.55",
            "204",
            "10.56",
            "205",
            "",
            "20201211150003",
            "0.02",
            "0.19",
            "10.60",
            "10.40",
            "10.52/123456/129800000",
            "123456",
            "12980",
            "0.42",
            "5.31",
            "",
            "10.60",
            "10.40",
            "1.90",
            "2951.06",
            "3083.41",
            "0.61",
            "11.55",
            "9.45",
            "0.88",
            "x50",
            "x51",
            "x52"};
}

// Elements are joined with '~' in order, so element i becomes field i; an empty element gives two
// adjacent tildes.
QString Statement(const QString& id, const QStringList& fields) {
    return QStringLiteral("v_%1=\"%2\";\n").arg(id, fields.join(QLatin1Char('~')));
}

// fields is taken by value, so the overrides change a copy and SampleQuoteFields stays untouched
// between cases. Each key must be an existing index; for example {{3, "77.77"}} replaces only the
// current price field.
QString Statement(const QString& id, QStringList fields, const QMap<int, QString>& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields[it.key()] = it.value();
    return Statement(id, fields);
}

// Order: each named value in ValueNames order, then DealQtyEx, then six texts per trade entry,
// then each minute price as text. Two snapshots are equal only when all of these match.
QStringList Snapshot(const TStockRec& rec) {
    QStringList s;
    for (const char* name : TStockRec::ValueNames())
        s << rec.Value(QLatin1String(name));
    s << rec.DealQtyEx;
    for (const TBSDetail& d : rec.BSDetail)
        s << d.Time << d.Price << d.Qty << d.Tag << d.Amt << d.Qty1;
    for (double p : rec.TimePrice)
        s << QString::number(p);
    return s;
}
