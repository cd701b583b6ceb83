/*
 * Splits a comma-separated identifier list into one cycle's quote requests. Each well-formed
 * identifier goes through TRequestPlanner::route. route appends futures requests at once, fills
 * the A-share and Hong Kong batches, and collects outside-index codes per tag. finish then flushes
 * the partial batches and emits the index groups in kIndexTags order.
 */
#include "core/cycle/QuoteRequests.h"

#include "core/util/MarketCodes.h"
#include "core/util/TextRoutines.h"

#include <algorithm>
#include <array>
#include <map>

namespace {
// Outside-index groups that the list service serves, in the order they are sent.
const std::array<const char*, 4> kIndexTags = {"21", "23", "6", "3"};

// Collects the requests of one cycle while the identifiers are read.
class TRequestPlanner {
public:
    void route(const QString& id) {
        switch (MarketOf(id)) {
        case StockMarket::Futures:
            // The futures service names a contract by six characters and a trailing "1".
            FRequests.append({TQuoteGroup::Futures, id.size() == 6 ? id + QLatin1Char('1') : id, {}});
            break;
        case StockMarket::HongKong:
            // Drops the identifier's first two characters, keeps at most eight, and appends "5,"
            // as it stands.
            addToBatch(FHKBatch, FHKCount, TQuoteGroup::HongKong, id.mid(2, 8) + QStringLiteral("5,"));
            break;
        case StockMarket::OutsideIndex:
            addIndex(id);
            break;
        case StockMarket::AShare:
            // Each entry ends in a comma, so a batch is a comma-terminated list.
            addToBatch(FABatch, FACount, TQuoteGroup::AShare, id + QLatin1Char(','));
            break;
        }
    }

    // With 120 A-share codes, route has already sent two batches of 50 and finish adds one of 20.
    QList<TQuoteRequest> finish() {
        flush(FABatch, FACount, TQuoteGroup::AShare);
        flush(FHKBatch, FHKCount, TQuoteGroup::HongKong);
        for (const char* tag : kIndexTags) {
            const QString key = QLatin1String(tag);
            // operator[] inserts an empty list for an unused tag, which the isEmpty check then
            // skips.
            const QStringList& codes = FIndexCodes[key];
            if (!codes.isEmpty())
                FRequests.append({TQuoteGroup::OutsideIndex, codes.join(QLatin1Char(',')), key});
        }
        return FRequests;
    }

private:
    void addToBatch(QString& batch, int& count, TQuoteGroup group, const QString& entry) {
        batch += entry;
        if (++count == kQuoteBatchSize)
            flush(batch, count, group);
    }

    // Nothing is appended for an empty batch, so calling flush at finish is harmless when the last
    // batch was just sent.
    void flush(QString& batch, int& count, TQuoteGroup group) {
        if (count > 0)
            FRequests.append({group, batch, {}});
        batch.clear();
        count = 0;
    }

    // The tag is the text before the first underscore and the code the text after it, so "21_X"
    // adds X under "21". A tag outside kIndexTags is dropped.
    void addIndex(const QString& id) {
        const qsizetype underscore = id.indexOf(QLatin1Char('_'));
        const QString tag = id.left(underscore);
        if (std::find_if(kIndexTags.begin(), kIndexTags.end(),
                         [&](const char* t) { return tag == QLatin1String(t); }) == kIndexTags.end())
            return;
        FIndexCodes[tag].append(id.mid(underscore + 1));
    }

    QList<TQuoteRequest> FRequests;
    QString FABatch, FHKBatch;
    int FACount = 0, FHKCount = 0;
    std::map<QString, QStringList> FIndexCodes;
};
} // namespace

QList<TQuoteRequest> PlanQuoteRequests(const QString& ids) {
    TRequestPlanner planner;
    QString rest = ids;
    QString id;
    // The loop ends at the first empty token that NextToken yields.
    for (NextToken(rest, QLatin1Char(','), id); !id.isEmpty(); NextToken(rest, QLatin1Char(','), id)) {
        // A malformed identifier would put its text into an address: it is never requested.
        if (IsWellFormedStockID(id))
            planner.route(id);
    }
    return planner.finish();
}
