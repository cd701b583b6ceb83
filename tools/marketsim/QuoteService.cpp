/*
 * Builds the text reply of the real-time quote service. QuoteReply splits the id list and, for
 * each id, writes one of three things: a server clock line, one "~"-separated statement for a
 * known A-share or index, or the no-match line. AppendStatement reads the security's quote, book
 * and recent trades from one snapshot, so every field of a line describes the same moment. It
 * writes them through Fields, which ends every value with "~". All text goes into one std::string,
 * which becomes bytes only once, at the end.
 */
#include "marketsim/QuoteService.h"

#include "marketsim/TextOut.h"

#include <QStringEncoder>
#include <cmath>

namespace marketsim {

namespace {

// Book depth and trade count asked of the snapshot. Each book level adds two fields, so the field
// positions in QuoteService.h assume five levels per side.
constexpr int kBookLevels = 5;
constexpr int kRecentTrades = 6;

// Writes "~"-separated fields.
class Fields {
public:
    // Every writer appends its value and then the separator, so every field ends with "~", the
    // last one included. raw() and next() let a caller build one field from several pieces and
    // then close it.
    explicit Fields(std::string& out) : FOut(out) {}
    Fields& text(const char* t) {
        FOut.append(t);
        return next();
    }
    Fields& bytes(const QByteArray& b) {
        Append(FOut, b);
        return next();
    }
    Fields& fixed(double v, int decimals = 2) {
        AppendFixed(FOut, v, decimals);
        return next();
    }
    Fields& integer(long long v) {
        AppendInt(FOut, v);
        return next();
    }
    std::string& raw() { return FOut; }
    Fields& next() {
        FOut.push_back('~');
        return *this;
    }

private:
    std::string& FOut;
};

// Whole lots, truncated: 12,345 shares give 123.
long long Lots(qint64 shares) {
    return shares / 100;
}

// STAR Market lines (sh688..., sh689...) count their volumes in shares, as
// the live service writes them; every other line counts lots.
bool CountsShares(const SimSecurity& s) {
    return s.kind == SecKind::AShare &&
           (s.id.startsWith(QLatin1String("sh688")) || s.id.startsWith(QLatin1String("sh689")));
}

// The delisted order moves the time stamp and every later field four places on.
constexpr int kDelistedShift = 4;

// A zero or negative base gives 0 rather than a division by zero; Percent(5, 0) is 0.
double Percent(double part, double whole) {
    return whole > 0 ? part / whole * 100.0 : 0.0;
}

void AppendBook(Fields& f, const std::vector<SimBookLevel>& side, int decimals) {
    for (const SimBookLevel& level : side)
        f.fixed(level.price, decimals).integer(level.quantity);
}

// Field 29: "time/price/lots/B|S/amount/serial" entries, newest first, joined by "|".
void AppendTrades(Fields& f, const std::vector<SimTrade>& trades, int decimals) {
    // The whole list is one field. Entries go straight into the buffer and only the final next()
    // adds the "~". An empty list leaves an empty field.
    std::string& out = f.raw();
    for (size_t i = 0; i < trades.size(); ++i) {
        const SimTrade& t = trades[i];
        if (i > 0)
            out.push_back('|');
        Append(out, t.time.toString(QStringLiteral("hh:mm:ss")));
        out.push_back('/');
        AppendFixed(out, t.price, decimals);
        out.push_back('/');
        AppendInt(out, t.quantity);
        out.append(t.buy ? "/B/" : "/S/");
        AppendInt(out, std::llround(t.amount));
        out.push_back('/');
        AppendInt(out, t.serial);
    }
    f.next();
}

// Total bid quantity minus total ask quantity over the levels returned; positive when the bid side
// holds more.
long long BookImbalance(const SimOrderBook& b) {
    long long d = 0;
    for (const SimBookLevel& l : b.bids)
        d += l.quantity;
    for (const SimBookLevel& l : b.asks)
        d -= l.quantity;
    return d;
}

void AppendStatement(std::string& out, const MarketSnapshot& snap, const SimSecurity& s) {
    const bool stock = s.kind == SecKind::AShare;
    const SimQuote q = snap.quote(s);
    const SimOrderBook book = snap.book(s, kBookLevels);
    const int dp = s.decimals;
    // A zero eps, or any non-stock, gives 0 here, which also zeroes the two pe-based fields
    // written further on.
    const double pe = stock && s.eps != 0 ? q.price / s.eps : 0;
    // Average trade price. With no volume yet it falls back to the last price instead of dividing
    // by zero.
    const double avg = q.volume > 0 ? q.amount / q.volume : q.price;
    const double turnover = stock ? Percent(q.volume, s.floatShares) : 0;
    const double change = q.suspended ? 0 : q.change();
    const double changePct = q.suspended ? 0 : q.changePercent();
    // Every volume field goes through this, so STAR Market lines print shares and all others print
    // lots.
    const auto volume = [&s](qint64 shares) { return CountsShares(s) ? shares : Lots(shares); };

    out.append("v_");
    Append(out, s.id);
    out.append("=\"");
    Fields f(out);
    // The first field is 1 for sh ids and 51 for the rest; the name goes out as its stored bytes.
    f.text(s.id.startsWith(QLatin1String("sh")) ? "1" : "51").bytes(s.nameGbk).bytes(s.code.toLatin1());
    f.fixed(q.price, dp).fixed(q.prevClose, dp).fixed(q.open, dp);
    f.integer(volume(q.volume)).integer(volume(q.outerVolume)).integer(volume(q.innerVolume));
    AppendBook(f, book.bids, dp);
    AppendBook(f, book.asks, dp);
    AppendTrades(f, snap.trades(s, kRecentTrades), dp);
    // Four extra "0" fields before the stamp push the stamp and everything after it four places
    // on.
    if (s.delisted)
        for (int i = 0; i < kDelistedShift; ++i)
            f.text("0");
    f.bytes(snap.time().stamp().toLatin1());
    f.fixed(change).fixed(changePct).fixed(q.high, dp).fixed(q.low, dp);
    // 35: price/volume/amount, then volume in lots and amount in 10,000 yuan
    AppendFixed(out, q.price, dp);
    out.push_back('/');
    AppendInt(out, volume(q.volume));
    out.push_back('/');
    AppendInt(out, std::llround(q.amount));
    f.next();
    f.integer(volume(q.volume)).integer(std::llround(q.amount / 1e4));
    // Non-stocks keep the positions of turnover and pe with two empty fields.
    if (stock)
        f.fixed(turnover).fixed(pe);
    else
        f.text("").text("");
    f.text(q.suspended ? "D" : "").fixed(q.high, dp).fixed(q.low, dp);
    // Day range as a percent of the previous close: high 10.5 and low 10.0 on a previous close of
    // 10.0 give 5.00.
    f.fixed(q.suspended ? 0 : Percent(q.high - q.low, q.prevClose));
    if (stock) {
        f.fixed(q.price * s.floatShares / 1e8)
            .fixed(q.price * s.totalShares / 1e8)
            .fixed(q.price / s.bookValue);
        // Suspended stocks print -1 for both limits instead of prices.
        if (q.suspended)
            f.text("-1").text("-1");
        else
            f.fixed(q.limitUp, dp).fixed(q.limitDown, dp);
    } else {
        f.text("").text("").text("").text("").text("");
    }
    f.fixed(snap.volumeRatio(q)).integer(BookImbalance(book)).fixed(avg, dp);
    // The last value here is fixed per security: seed % 80 runs from 0 to 79, giving 0.60 to 1.39.
    f.fixed(pe * 0.92).fixed(pe * 1.08).text("").text("").fixed(0.6 + (s.seed % 80) / 100.0);
    f.fixed(q.amount / 1e4, 4)
        .text("0.0000")
        .text("0")
        .text(stock ? "   A" : " ")
        .text(stock ? "GP-A" : "ZS");
    for (int i = 0; i < 10; ++i)
        f.text("0.00");
    f.integer(std::llround(s.floatShares)).integer(std::llround(s.totalShares)).text("0.00").text("0.00");
    f.integer(std::llround(s.floatShares)).text("").text("").text("0.00").text("0.00").text("");
    f.text("CNY").text("0").text("").fixed(q.price, dp).integer(0);
    // Closes the quoted value; every statement ends with ";" and a newline.
    out.append("\";\n");
}

void AppendServerClock(std::string& out, const MarketSnapshot& snap, const QString& id) {
    const SessionTime& t = snap.time();
    out.append("v_");
    Append(out, id);
    out.append("=\"");
    if (id == QLatin1String("marketStat")) {
        // One encoder per thread, built once and reused, so concurrent replies never share one
        // encoder's state.
        static thread_local QStringEncoder gbk("GBK");
        const QString state =
            QStringLiteral("|SH_open_交易中|SZ_open_交易中|HK_open_交易中|US_close_已收盘|");
        // marketStat gives the date-time text, followed directly by the GBK-encoded market states.
        Append(out, t.dateTime().toLatin1());
        Append(out, QByteArray(gbk.encode(state)));
    } else {
        // stdunixtime gives the shown time of day on the session date as seconds since the epoch,
        // read in the local time zone.
        AppendInt(out, QDateTime(t.date, t.shown).toSecsSinceEpoch());
    }
    out.append("\";\n");
}

} // namespace

QByteArray QuoteReply(const MarketModel& model, const MarketSnapshot& snap, const QString& idList) {
    std::string out;
    // Empty pieces from trailing or doubled commas are skipped, and each id is trimmed. A repeated
    // id is answered again.
    const QStringList ids = idList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A rough per-statement size, reserved up front so appending rarely reallocates.
    out.reserve(ids.size() * 520);
    for (const QString& raw : ids) {
        const QString id = raw.trimmed();
        if (id == QLatin1String("marketStat") || id == QLatin1String("stdunixtime")) {
            AppendServerClock(out, snap, id);
            continue;
        }
        const SimSecurity* s = model.find(id);
        // Only A-shares and indexes get a statement. An unknown id, or any other kind, gets the
        // no-match line in its place, so the reply still has one line per id.
        if (s && (s->kind == SecKind::AShare || s->kind == SecKind::Index))
            AppendStatement(out, snap, *s);
        else
            out.append("v_pv_none_match=\"1\";\n");
    }
    return ToBytes(out);
}

} // namespace marketsim
