/*
 * Builds the HTML listings page. Listings picks about one A-share in twenty by seed and orders
 * them by seed. It marks the first few as not yet listed and spreads the listing dates of the rest
 * back over two years from the model's today. Row renders one table row of offering figures
 * derived from the seed and base price, and ListingsPage writes the heading and one page of rows.
 */
#include "marketsim/ListingsService.h"

#include <algorithm>

namespace marketsim {
namespace {

// About one A-share in twenty is a recent listing; a few more wait for theirs.
constexpr quint64 kListingShare = 20;
constexpr int kWaiting = 4;
constexpr int kSpanDays = 730;

struct Listing {
    const SimSecurity* security;
    QDate date; // invalid: not listed yet
};

std::vector<Listing> Listings(const MarketModel& model) {
    std::vector<const SimSecurity*> picked;
    for (const SimSecurity& s : model.securities())
        if (s.kind == SecKind::AShare && s.seed % kListingShare == 7)
            picked.push_back(&s);
    std::sort(picked.begin(), picked.end(), [](const SimSecurity* a, const SimSecurity* b) {
        // Sorting by seed / 20 gives a fixed order that depends only on the seeds.
        return a->seed / kListingShare < b->seed / kListingShare;
    });
    const QDate today = model.now().date();
    std::vector<Listing> rows;
    const int listed = int(picked.size()) - kWaiting;
    for (int i = 0; i < int(picked.size()); ++i) {
        if (i < kWaiting)
            rows.push_back({picked[i], QDate()});
        else
            rows.push_back(
                {picked[i], today.addDays(-qint64(i - kWaiting) * kSpanDays / std::max(listed, 1))});
    }
    return rows;
}

QByteArray Cell(const QByteArray& text) {
    return "<TD>" + text + "</TD>";
}

QByteArray Row(const Listing& l) {
    const SimSecurity& s = *l.security;
    const QByteArray code = s.code.toLatin1();
    const QByteArray link = "<a href=\"/quote_" + code + ".html\" target=\"_blank\">";
    const double price = std::max(3.0, s.basePrice * 0.6);
    // The offering size is in units of 10,000 shares and is a tenth of total shares: 1e9 shares
    // give 10000. Without a share count it is 5000.
    const double shares = s.totalShares > 0 ? s.totalShares / 1e4 * 0.1 : 5000;
    QByteArray row = "<TR>";
    row += Cell(s.id.startsWith(QLatin1String("sh")) ? "沪市A股" : "深市A股");
    row += Cell(link + code + "</a>");
    row += Cell(link + "<nobr>" + s.nameUtf8 + "</nobr></a>");
    row += Cell(code.left(3) == "688" ? QByteArray("科创板") : QByteArray("主板"));
    row += Cell(QByteArray::number(price, 'f', 2));
    row += Cell(QByteArray::number(shares, 'f', 0));
    // Units of 10,000 shares times a price in yuan, divided by 1e4, give units of 100 million
    // yuan: 10000 at 5.00 gives 5.00.
    row += Cell(QByteArray::number(shares * price / 1e4, 'f', 2));
    row += Cell(QByteArray::number(15 + s.seed % 30));
    row += Cell(QByteArray::number(0.02 + double(s.seed % 50) / 1000.0, 'f', 4));
    row += Cell(QByteArray::number(100 + s.seed % 4000));
    // The subscription date is nine days before listing.
    row += Cell(l.date.isValid() ? l.date.addDays(-9).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                 : QByteArray("-"));
    row += Cell(l.date.isValid() ? l.date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray("-"));
    return row + "</TR>\n";
}

} // namespace

QByteArray ListingsPage(const MarketModel& model, int page) {
    const std::vector<Listing> rows = Listings(model);
    QByteArray html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>新股申购与上市</title></head><body>\n"
        "<TABLE CLASS='TABLE_DATA'>\n<TR><TH>市场</TH><TH>代码</TH><TH>名称</TH><TH>板块</TH><TH>发行价</TH>"
        "<TH>发行量(万股)</TH><TH>募资(亿元)</TH><TH>市盈率</TH><TH>中签率(%)</TH><TH>申购上限</TH>"
        "<TH>申购日</TH><TH>上市日</TH></TR>\n";
    // A page below 1 counts as page 1; page 3 starts at row 100.
    const qsizetype first = qsizetype(std::max(page, 1) - 1) * kListingsPageSize;
    for (qsizetype i = first; i < qsizetype(rows.size()) && i < first + kListingsPageSize; ++i)
        html += Row(rows[size_t(i)]);
    return html + "</TABLE>\n</body></html>\n";
}

} // namespace marketsim
