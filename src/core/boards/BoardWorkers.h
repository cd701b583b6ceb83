#pragma once
// The board windows' workers: each request is fetched and parsed on a worker
// thread into a list of its own, which the window swaps in on the main
// thread. The request travels with its result, so a window can tell a
// completion for a sector, kind or page that is no longer current.

#include "core/boards/DataRec.h"
#include "core/cycle/IdleRequestWorker.h"

#include <QString>

struct TBKRequest {
    QString Kind; // "HY", "GN" or "DY"
};

struct TBKStockRequest {
    QString BKCode;
    bool UsePool = false;
};

struct TAListRequest {
    int Page = 1;
    int PageSize = 30;
    QString SortField;
    QString SortRule;
    bool UsePool = false;

    bool operator==(const TAListRequest&) const = default;
};

struct TBoardReply {
    bool Understood = false; // false: a failed fetch or no reply at all; keep the rows shown
    TDataLst Rows;
    int Total = 0; // the ranking's row count over all pages
};

TBoardReply FetchBKList(const TBKRequest& request);
TBoardReply FetchBKStocks(const TBKStockRequest& request);
TBoardReply FetchAList(const TAListRequest& request);

using TThrdBK = TIdleRequestWorker<TBKRequest, TBoardReply>;
using TThrdBKStck = TIdleRequestWorker<TBKStockRequest, TBoardReply>;
using TThrdAList = TIdleRequestWorker<TAListRequest, TBoardReply>;

// What the ranking window does with a page it asked for.
enum class TAListStep {
    Show,       // swap the rows in
    KeepRows,   // not a reply: the rows on screen stay
    AskLastPage // past the last page: ask for `lastPage` instead
};
TAListStep NextAListStep(const TAListRequest& asked, const TBoardReply& reply, int& lastPage);
