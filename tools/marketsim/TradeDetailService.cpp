/*
 * Builds the JSONP trade-detail reply by hand into a byte buffer. The trades the snapshot returns
 * for a count of kDetailTrades are written in reverse of its order. Fields are joined by an
 * escaped slash and trades by '|', followed by the count of trades listed and the snapshot date.
 */
#include "marketsim/TradeDetailService.h"

#include "marketsim/TextOut.h"

#include <cmath>

namespace marketsim {

namespace {
constexpr int kDetailTrades = 20;

// The JSON text holds "\/" for every "/".
void AppendSep(std::string& out) {
    out.append("\\/");
}

void AppendTrades(std::string& out, const MarketSnapshot& snap, const SimSecurity& s) {
    const std::vector<SimTrade> trades = snap.trades(s, kDetailTrades);
    // Each trade's change is measured from the current quote's previous close, at the security's
    // decimals.
    const double prevClose = snap.quote(s).prevClose;
    // The quote lists the newest first; this service the oldest.
    for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
        // The separator goes before every trade but the first, so no '|' trails the list.
        if (it != trades.rbegin())
            out.push_back('|');
        AppendInt(out, it->serial);
        AppendSep(out);
        Append(out, it->time.toString(QStringLiteral("hh:mm:ss")));
        AppendSep(out);
        AppendFixed(out, it->price, s.decimals);
        AppendSep(out);
        AppendFixed(out, it->price - prevClose, s.decimals);
        AppendSep(out);
        AppendInt(out, it->quantity);
        AppendSep(out);
        AppendInt(out, std::llround(it->amount));
        AppendSep(out);
        out.append(it->buy ? "B" : "S");
    }
}
} // namespace

QByteArray TradeDetailReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                            const QString& id) {
    const SimSecurity* s = model.find(id.trimmed());
    std::string out;
    // An empty callback falls back to jsonp55; any other callback goes into the reply as Latin-1
    // text.
    Append(out, callback.isEmpty() ? QStringLiteral("jsonp55") : callback);
    out.append("({\"code\":0,\"msg\":\"\",\"data\":{\"data\":\"");
    if (s && s->kind == SecKind::AShare)
        AppendTrades(out, snap, *s);
    out.append("\",\"index\":\"");
    // index is the number of trades the snapshot returns, and 0 when the id is not an A-share.
    AppendInt(out, s && s->kind == SecKind::AShare ? snap.trades(*s, kDetailTrades).size() : 0);
    out.append("\",\"date\":\"");
    Append(out, snap.time().date.toString(QStringLiteral("yyyyMMdd")));
    out.append("\"}})");
    return ToBytes(out);
}

} // namespace marketsim
