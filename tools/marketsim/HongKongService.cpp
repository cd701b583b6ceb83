/*
 * Builds the JSONP reply of the Hong Kong quote service. HongKongReply splits the cmd codes and
 * maps each one to a Hong Kong security of the model. AppendItem then writes one double-quoted CSV
 * item of quote, fundamentals and order book from the snapshot. AppendBook lays the ten-level book
 * out in the decoder's group order through AppendLevel and AppendGroup, which share the
 * price~quantity~0 group form.
 */
#include "marketsim/HongKongService.h"

#include "marketsim/TextOut.h"

#include <cmath>

namespace marketsim {

namespace {

constexpr int kBookLevels = 10;

// Writes one "price~n~0" group, preceded by "|" unless it opens the book, so twenty calls give
// twenty groups joined by nineteen bars.
void AppendGroup(std::string& out, double price, long long second, int dp, bool first = false) {
    if (!first)
        out.push_back('|');
    AppendFixed(out, price, dp);
    out.push_back('~');
    AppendInt(out, second);
    out.append("~0");
}

void AppendLevel(std::string& out, const SimBookLevel& l, int dp, bool first = false) {
    AppendGroup(out, l.price, l.quantity, dp, first);
}

void AppendBook(std::string& out, const SimOrderBook& b, int dp) {
    // The sell side comes first, from the deepest level asks[9] down to sell 1; asks[9] opens the
    // field and so gets no leading bar. Buy 10 (bids[9]) gets no group.
    for (int i = kBookLevels - 1; i >= 0; --i)
        AppendLevel(out, b.asks[i], dp, i == kBookLevels - 1);
    AppendLevel(out, b.bids[4], dp);
    // The best prices of both sides share one group: sell 1 first, then buy 1.
    out.push_back('|');
    AppendFixed(out, b.asks[0].price, dp);
    out.push_back('~');
    AppendFixed(out, b.bids[0].price, dp);
    out.append("~0");
    for (int i = 0; i < 4; ++i)
        AppendLevel(out, b.bids[i], dp);
    for (int i = 5; i < 9; ++i)
        AppendLevel(out, b.bids[i], dp);
}

void AppendItem(std::string& out, const MarketSnapshot& snap, const SimSecurity& s) {
    const SimQuote q = snap.quote(s);
    const int dp = s.decimals;
    // A zero eps gives a P/E of 0 instead of a division by zero.
    const double pe = s.eps != 0 ? q.price / s.eps : 0;
    CsvFields c(out);
    c.text("5").bytes(s.code.toLatin1()).bytes(s.nameUtf8);
    c.fixed(q.open, dp)
        .fixed(q.prevClose, dp)
        .fixed(q.price, dp)
        .fixed(q.change(), dp)
        .percent(q.changePercent());
    c.percent(s.floatShares > 0 ? q.volume / s.floatShares * 100 : 0).fixed(q.high, dp).fixed(q.low, dp);
    c.integer(q.volume).integer(std::llround(q.amount));
    c.percent(q.prevClose > 0 ? (q.high - q.low) / q.prevClose * 100 : 0).fixed(snap.volumeRatio(q), 2);
    c.integer(q.outerVolume).integer(q.innerVolume);
    c.fixed(s.basePrice * 1.35, dp).fixed(s.basePrice * 0.7, dp); // 52-week high and low
    c.fixed(pe, 2).fixed(s.eps, 3).integer(std::llround(q.price * s.totalShares));
    c.integer(std::llround(q.price * s.floatShares)).integer(std::llround(s.totalShares));
    c.fixed(q.price / s.bookValue, 2).text("HKD").text("100").bytes(snap.time().stamp().toLatin1());
    // The average price is amount over volume, or the last price when nothing has traded.
    c.fixed(q.volume > 0 ? q.amount / q.volume : q.price, 3);
    // Fields 29 to 33 carry one "-" each.
    for (int i = 29; i < 34; ++i)
        c.text("-");
    // The book is appended straight to the raw buffer after one separator, since its groups carry
    // their own "|" and "~" joints rather than CSV field breaks; the trailing "-" then follows as
    // the next field.
    c.sep();
    AppendBook(c.raw(), snap.book(s, kBookLevels), dp);
    c.text("-");
}

} // namespace

QByteArray HongKongReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                         const QString& cmd) {
    std::string out;
    Append(out, callback.toLatin1());
    out.append("([");
    bool first = true;
    for (const QString& raw : cmd.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        // The market digit follows the code: 007005 is 00700 in market 5.
        if (item.size() < 2 || !item.endsWith(QLatin1Char('5')))
            continue;
        // chopped(1) drops the market digit, so "007005" looks up "hk00700". Unknown codes and
        // codes of another kind are skipped, so the reply lists only matched codes, in request
        // order.
        const SimSecurity* s = model.find(QStringLiteral("hk") + item.chopped(1));
        if (!s || s->kind != SecKind::HongKong)
            continue;
        out.append(first ? "\"" : ",\"");
        first = false;
        AppendItem(out, snap, *s);
        out.push_back('"');
    }
    out.append("]);");
    return ToBytes(out);
}

} // namespace marketsim
