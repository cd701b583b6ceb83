#pragma once
// How one quote cycle turns the grid's fetch list into requests: identifiers
// are routed by market, A-share and Hong Kong codes travel in batches of 50,
// each futures code alone, and outside indexes in one request per group tag.

#include <QList>
#include <QString>

class TStockList;

enum class TQuoteGroup { AShare, Futures, HongKong, OutsideIndex };

struct TQuoteRequest {
    TQuoteGroup group = TQuoteGroup::AShare;
    // The request's codes as the endpoint takes them: "sh600000,sz000001,",
    // "IF20121", "007005,00005,", or "i:100.HSI,i:100.N225".
    QString codes;
    QString indexTag; // outside indexes only: "21", "23", "6" or "3"

    bool operator==(const TQuoteRequest&) const = default;
};

constexpr int kQuoteBatchSize = 50;

// The requests of one cycle, in the order they are sent: futures as they come,
// each A or HK batch as soon as it is full, then the rest of the A batch, the
// rest of the HK batch and the outside-index groups "21", "23", "6", "3".
// Identifiers that are not well formed, and outside indexes of any other tag,
// are never requested.
QList<TQuoteRequest> PlanQuoteRequests(const QString& ids);

// The request's address, encoding ("936" or "UTF8") and caller tag.
QString QuoteRequestUrl(const TQuoteRequest& request);
QString QuoteRequestEncoding(const TQuoteRequest& request);
QString QuoteRequestTag(const TQuoteRequest& request);

// Fetches one request (a failure is reported with its tag and decodes to
// nothing) and decodes the reply into list.
void SendGroupRequest(TStockList& list, const TQuoteRequest& request);
// Whether the latest Shanghai and Shenzhen request SendGroupRequest sent, on
// any thread, was answered; true before the first one. That host also serves
// the one-off quotes of GetStockInfo.
bool LastAShareRequestAnswered();

// Decodes an A-share reply into list, after fetching the trade-detail
// fallback of the shown security when its statement carries no trades. The
// fetch runs before the list's lock is taken; a failed one (reported with its
// tag) leaves that security's trades as they were.
void DecodeAShareReplyWithDetail(TStockList& list, const QString& text);
