/*
 * Writes a simulated index future's reply as a JavaScript variable. AppendQuote builds one quoted
 * quote string, and extendedFutures then carries the top of the book and the recent trades. An
 * unknown contract still yields the same shape, with empty strings.
 */
#include "marketsim/FuturesService.h"

#include "marketsim/TextOut.h"

#include <cmath>

namespace marketsim {

namespace {

constexpr int kRecentTrades = 6;

void AppendQuote(std::string& out, const MarketSnapshot& snap, const SimSecurity& s, const SimQuote& q,
                 const SimOrderBook& book) {
    const int dp = s.decimals;
    // Open interest is dailyVolume times 1.6, rounded. The average price divides amount by volume
    // and multiplier, and falls back to the last price when there is no volume.
    const qint64 openInterest = std::llround(s.dailyVolume * 1.6);
    const double avg = q.volume > 0 ? q.amount / q.volume / s.multiplier : q.price;
    CsvFields c(out);
    c.bytes(s.code.toLatin1()).bytes(s.nameUtf8).integer(s.marketNo);
    c.fixed(q.prevClose, dp).fixed(q.open, dp).fixed(q.price, dp).fixed(q.high, dp).fixed(q.low, dp);
    // The amount goes out in units of ten thousand, rounded.
    c.integer(std::llround(q.amount / 1e4)).integer(q.volume).integer(openInterest);
    c.fixed(book.bids[0].price, dp)
        .fixed(book.asks[0].price, dp)
        .integer(book.bids[0].quantity)
        .integer(book.asks[0].quantity);
    c.fixed(avg, dp).integer(openInterest - q.volume / 20);
    c.fixed(q.change(), dp).percent(q.changePercent()).fixed(q.limitUp, dp).fixed(q.limitDown, dp);
    c.integer(q.innerVolume).integer(q.outerVolume);
    // The day's range as a percent of the previous close, e.g. high 4040 and low 3980 on 4000 give
    // 1.5. It is 0 when there is no previous close.
    c.percent(q.prevClose > 0 ? (q.high - q.low) / q.prevClose * 100 : 0)
        .fixed(q.prevClose, dp)
        .integer(q.volume / 20);
    c.integer(0).bytes(snap.time().stamp().toLatin1()).integer(0);
}

// Ask first, then bid: price,quantity|price,quantity.
void AppendBook(std::string& out, const SimOrderBook& book, int dp) {
    AppendFixed(out, book.asks[0].price, dp);
    out.push_back(',');
    AppendInt(out, book.asks[0].quantity);
    out.push_back('|');
    AppendFixed(out, book.bids[0].price, dp);
    out.push_back(',');
    AppendInt(out, book.bids[0].quantity);
}

// Trades are joined with '|', each written as time,price,quantity,B or S.
void AppendTrades(std::string& out, const std::vector<SimTrade>& trades, int dp) {
    for (size_t i = 0; i < trades.size(); ++i) {
        if (i > 0)
            out.push_back('|');
        Append(out, trades[i].time.toString(QStringLiteral("hh:mm:ss")));
        out.push_back(',');
        AppendFixed(out, trades[i].price, dp);
        out.push_back(',');
        AppendInt(out, trades[i].quantity);
        out.append(trades[i].buy ? ",B" : ",S");
    }
}

} // namespace

QByteArray FuturesReply(const MarketModel& model, const MarketSnapshot& snap, const QString& requestedId) {
    std::string out = "var aff_data={futures:[\"";
    const SimSecurity* s = model.findFutures(requestedId, snap.time().date);
    if (!s) {
        out.append("\"],extendedFutures:[\"\",\"\"]};");
        return ToBytes(out);
    }
    const SimQuote q = snap.quote(*s);
    // The same book feeds both the quote's best bid and ask and the extendedFutures pair, so the
    // two agree.
    const SimOrderBook book = snap.book(*s, 1);
    AppendQuote(out, snap, *s, q, book);
    out.append("\"],extendedFutures:[\"");
    AppendBook(out, book, s->decimals);
    out.append("\",\"");
    AppendTrades(out, snap.trades(*s, kRecentTrades), s->decimals);
    out.append("\"]};");
    return ToBytes(out);
}

} // namespace marketsim
