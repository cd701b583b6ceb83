/*
 * Fetches the overall view's feeds in enum order through an injected fetch function and parses
 * each reply into its own part of a TOverviewCycle. Every feed is tried, whatever happened to the
 * ones before it. A failed fetch, or a reply the parser rejects, adds one line to Failures. The
 * optional parts are parsed into a local first, so a rejected reply leaves them unset. The three
 * list parts are filled in place, and their Has flag takes the parser's result.
 */
#include "core/overview/OverviewCycle.h"

#include "core/boards/BoardReplies.h"
#include "core/charts/TimeDataParse.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/overview/OverviewReplies.h"
#include "core/quote/StockRec.h"

namespace {

// Returns false when the reply can't be parsed. The loop in FetchOverviewCycle then records a
// failure line for the feed.
bool ParseFeed(TOverviewFeed feed, const QString& text, QDate today, const TQuoteSource& quotes,
               TOverviewCycle& cycle) {
    switch (feed) {
    case TOverviewFeed::MarketIndicator: {
        TMarketMood mood;
        if (!ParseMarketIndicator(text, mood))
            return false;
        cycle.Mood = mood;
        return true;
    }
    case TOverviewFeed::IndexList: {
        std::vector<TIndexRow> rows;
        if (!ParseIndexList(text, rows))
            return false;
        cycle.Indexes = std::move(rows);
        return true;
    }
    case TOverviewFeed::SHTimeLine:
    case TOverviewFeed::SZTimeLine: {
        const bool sh = feed == TOverviewFeed::SHTimeLine;
        // These are the same ids as in the minute scripts' addresses. Both the parser and the
        // quote lookup receive them.
        const QString id = sh ? QStringLiteral("sh000001") : QStringLiteral("sz399001");
        TTimeDataList list;
        // When quotes is empty or returns no record for the id, the parsed list is still stored,
        // just without the merge.
        if (!ParseMinuteJs(id, text, list, today))
            return false;
        // Without the current minute: its placeholder slot has no average for
        // an index, and the small chart would draw that line down to zero.
        if (const std::unique_ptr<TStockRec> rec = quotes ? quotes(id) : nullptr)
            MergeQuote(list, *rec, false);
        (sh ? cycle.SHTimeLine : cycle.SZTimeLine) = std::move(list);
        return true;
    }
    case TOverviewFeed::BKList:
        // The flag takes the parser's result, so a failed parse leaves HasSectors false whatever
        // Sectors now holds.
        return cycle.HasSectors = ParseBKCache(text, cycle.Sectors);
    case TOverviewFeed::BKYD:
        return cycle.HasMessages = ParseBKYD(text, cycle.Messages);
    case TOverviewFeed::AmtWay: {
        TNorthbound flows;
        if (!ParseAmtWay(text, flows))
            return false;
        cycle.Northbound = flows;
        return true;
    }
    case TOverviewFeed::YDCount:
        return cycle.HasCounts = ParseYDCount(text, cycle.Counts);
    }
    // Reached only for a value outside the enum's named feeds.
    return false;
}

} // namespace

TOverviewFetch OverviewWebFetch() {
    // DoGetUrl clears text and error before fetching, so on failure the caller gets empty text
    // along with the error.
    return [](const QString& url, QString& text, QString& error) {
        bool ok = false;
        DoGetUrl(url, QStringLiteral("UTF8"), ok, text, error);
        if (!ok)
            PostErrMsg(QStringLiteral("全景取数"), error);
        return ok;
    };
}

TOverviewCycle FetchOverviewCycle(const TOverviewFetch& fetch, QDate today, const TQuoteSource& quotes) {
    TOverviewCycle cycle;
    // The feeds are numbered 0 to kOverviewFeedCount - 1, so casting the loop index walks them in
    // declaration order.
    for (int i = 0; i < kOverviewFeedCount; ++i) {
        const auto feed = TOverviewFeed(i);
        QString text, error;
        if (!fetch(OverviewUrl(feed), text, error))
            cycle.Failures << OverviewFeedName(feed) + QStringLiteral(": ") + error;
        else if (!ParseFeed(feed, text, today, quotes, cycle))
            cycle.Failures << OverviewFeedName(feed) + QStringLiteral(": the reply is not one");
    }
    return cycle;
}
