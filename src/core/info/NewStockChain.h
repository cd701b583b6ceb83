#pragma once
// The chain of page requests behind the new-listings list. Each period
// choice starts a chain with a generation number of its own; a page that
// arrives for an older generation is dropped, so a chain still running when
// the user picks another period never reaches the new list.
//
//   TNewStockChain chain;
//   worker.Post(*chain.Start(choice, QDate::currentDate()));
//   // on each delivered page:
//   if (auto next = chain.Accept(request, page)) worker.Post(*next);
//   list.addItems(chain.Added());

#include "core/info/NewStock.h"

#include <QDate>
#include <QSet>
#include <optional>

struct TNewStockRequest {
    quint64 Generation = 0;
    int Page = 1;
    QString Today;  // YYYYMMDD
    QString Cutoff; // YYYYMMDD
};

// "/cfidata.aspx?...curpage=N..." on the Listings host.
QString NewStockPageUrl(int page);
// Worker thread: one page fetched and read.
TNewStockPage FetchNewStockPage(const TNewStockRequest& request);

class TNewStockChain {
public:
    // Empty for an index that is not a choice.
    std::optional<TNewStockRequest> Start(int choice, QDate today);
    // Takes a page in. Returns the next request when paging goes on. The
    // lines of a page of the current generation are in Added() afterwards;
    // a page of an older one adds nothing and asks for nothing.
    std::optional<TNewStockRequest> Accept(const TNewStockRequest& request, const TNewStockPage& page);
    const QList<TNewStockItem>& Added() const { return FAdded; }
    quint64 Generation() const { return FGeneration; }
    // The page last asked for (FPage).
    int Page() const { return FPage; }

private:
    quint64 FGeneration = 0;
    int FPage = 1;
    QSet<QString> FSeenCodes;
    QList<TNewStockItem> FAdded;
};
