/*
 * Drives the paging behind the new-listings list. Start resets the chain and returns the first
 * request, and FetchNewStockPage loads and parses one page on a worker. Accept then takes that
 * page back, drops it if it belongs to an older generation or another page, collects lines whose
 * codes are new to this chain, and returns the next request if paging continues. FSeenCodes and
 * FPage carry state between calls.
 */
#include "core/info/NewStockChain.h"

#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/pools/PoolStockList.h"

namespace {
QString Date8(QDate date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

QString NewStockPageUrl(int page) {
    // Only the page number varies between requests.
    return HostBase(QStringLiteral("Listings")) + QStringLiteral("/cfidata.aspx?sortfd=&sortway=&curpage=") +
           QString::number(page) + QStringLiteral("&fr=content&ndk=A0A1934A1939A1946A1982&xztj=&mystock=");
}

TNewStockPage FetchNewStockPage(const TNewStockRequest& request) {
    // The first page and later pages pass different tags to GetUrlText.
    const QString tag =
        request.Page == 1 ? QStringLiteral("新股-ComboBox1Change") : QStringLiteral("新股-DoNewStock");
    const QString reply = GetUrlText(NewStockPageUrl(request.Page), QStringLiteral("UTF8"), tag);
    return ParseNewStockPage(reply, request.Today, request.Cutoff,
                             [](const QString& code) { return PoolStocks().IsExist(code); });
}

std::optional<TNewStockRequest> TNewStockChain::Start(int choice, QDate today) {
    const QDate cutoff = NewStockCutoff(today, choice);
    if (!cutoff.isValid())
        return std::nullopt;
    // A new generation makes Accept reject every page still in flight for an earlier chain.
    ++FGeneration;
    FPage = 1;
    FSeenCodes.clear();
    FAdded.clear();
    return TNewStockRequest{FGeneration, FPage, Date8(today), Date8(cutoff)};
}

std::optional<TNewStockRequest> TNewStockChain::Accept(const TNewStockRequest& request,
                                                       const TNewStockPage& page) {
    // Cleared before the check, so a rejected page leaves Added() empty instead of showing the
    // previous page's lines again.
    FAdded.clear();
    if (request.Generation != FGeneration || request.Page != FPage)
        return std::nullopt;
    for (const TNewStockItem& item : page.Items)
        if (!FSeenCodes.contains(item.Id.mid(2)))
            FAdded.append(item);
    // Decided before this page's codes are inserted, because NewStockWantsNextPage expects only
    // the codes of earlier pages.
    const bool more = NewStockWantsNextPage(page, FPage, request.Cutoff, FSeenCodes);
    for (const QString& code : page.Codes)
        FSeenCodes.insert(code);
    if (!more)
        return std::nullopt;
    TNewStockRequest next = request;
    next.Page = ++FPage;
    return next;
}
