/*
 * Runs each board request end to end: it builds the address, fetches it as UTF-8 text and parses
 * it into the reply's own Rows, with Understood carrying the parser's verdict. NextAListStep then
 * turns a ranking reply into the window's next action and reports the last page through lastPage.
 */
#include "core/boards/BoardWorkers.h"

#include "core/boards/AListPaging.h"
#include "core/boards/BoardEndpoints.h"
#include "core/boards/BoardReplies.h"
#include "core/net/WebFetch.h"

namespace {
QString Fetch(const QString& url, const char* tag) {
    return GetUrlText(url, QStringLiteral("UTF8"), QString::fromUtf8(tag));
}
} // namespace

TBoardReply FetchBKList(const TBKRequest& request) {
    TBoardReply reply;
    reply.Understood = ParseBKCache(Fetch(BKListUrl(request.Kind), "ThrdBK-DoGetData取板数据"), reply.Rows);
    return reply;
}

TBoardReply FetchBKStocks(const TBKStockRequest& request) {
    TBoardReply reply;
    const QString text = Fetch(BKStocksUrl(request.BKCode), "ThrdBKStock-DoGetData板块股票取数");
    reply.Understood = ParseBKStocks(text, request.UsePool, reply.Rows);
    return reply;
}

TBoardReply FetchAList(const TAListRequest& r) {
    TBoardReply reply;
    const QString text =
        Fetch(AListUrl(r.Page, r.PageSize, r.SortField, r.SortRule), "ThrdAList-DoGetData A股排行取数");
    reply.Understood = ParseAList(text, r.UsePool, reply.Rows, &reply.Total);
    return reply;
}

// lastPage is written only for an understood reply; on KeepRows the caller's value stays.
TAListStep NextAListStep(const TAListRequest& asked, const TBoardReply& reply, int& lastPage) {
    if (!reply.Understood)
        return TAListStep::KeepRows;
    lastPage = AListLastPage(reply.Total, asked.PageSize);
    // Example: if Total is 95, PageSize is 30 and AListLastPage gives 4, an empty reply to page 5
    // asks for page 4. An empty ranking with Total 0 is shown empty.
    if (reply.Rows.IsEmpty() && reply.Total > 0 && asked.Page > lastPage)
        return TAListStep::AskLastPage;
    return TAListStep::Show;
}
