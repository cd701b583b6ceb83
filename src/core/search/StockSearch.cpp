/*
 * Runs one search at a time. FindStock bumps a generation and posts a request, with a copy of the
 * local table, to the worker. The worker fetches suggestions and appends local matches off the
 * main thread. The result returns through the constructor's callback into Deliver, which emits
 * only for the newest generation and not while the application closes.
 */
#include "core/search/StockSearch.h"

#include "core/AppGlobals.h"
#include "core/cycle/PubThread.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/search/LocalStockFilter.h"
#include "core/search/SearchLines.h"
#include "core/search/Suggestions.h"
#include "core/util/TextRoutines.h"

#include <optional>

namespace {

const QString kSearchFamily = QStringLiteral("Search");
const QString kLocalTableTag = QStringLiteral("添加自选股-FormCreate");
const QString kSuggestTag = QStringLiteral("查询自选股");

// Shared by every instance, so RunningSearches and WaitForSearches count workers across all of
// them.
DetachedThreadCount searches;

// Runs on the worker. A blank answer (a failed fetch included) leaves the
// list as it was, so the local table is not searched either.
std::optional<QStringList> SearchLines(const TStockSearch::TRequest& request) {
    const QString answer = GetUrlText(request.Url, QStringLiteral("936"), kSuggestTag);
    if (TrimText(answer).isEmpty())
        return std::nullopt;
    return SuggestionLines(ParseSuggestions(answer)) + FindLocalStocks(request.Table, request.Text);
}

} // namespace

TStockSearch::TStockSearch(QObject* parent, BaseUrl base)
    : QObject(parent), FBase(std::move(base)),
      FWorker(
          QStringLiteral("ThrdSearch"), SearchLines,
          [this](const TRequest& request, std::optional<QStringList> lines) {
              // A nullopt result stands for a blank answer, so the list shown stays as it is.
              if (lines)
                  Deliver(request.Generation, *lines);
          },
          &searches) {}

TStockSearch::~TStockSearch() = default;

QString TStockSearch::Base() const {
    return FBase ? FBase() : HostBase(kSearchFamily);
}

void TStockSearch::LoadLocalTable() {
    StartPubThread(LocalTableUrl(Base()), QStringLiteral("936"), QStringLiteral("syn"), kLocalTableTag, this,
                   [this](const QString& text) { LoadLocalStocks(text); });
}

void TStockSearch::LoadLocalStocks(const QString& script) {
    // A parse failure empties the table rather than keeping older records.
    FLocal.SetRecords(ParseLocalStocks(script).value_or(QList<TLocalStock>()));
    Q_EMIT LocalTableLoaded(FLocal.rowCount());
}

quint64 TStockSearch::FindStock(const QString& text) {
    // Incremented before any early return, so a blank text or a futures contract also makes
    // pending searches stale.
    const quint64 generation = ++FGeneration;
    if (IsFuturesContractText(text)) {
        Q_EMIT ResultsReady({FuturesContractLine(text)});
        return generation;
    }
    const QString t = TrimText(text);
    if (t.isEmpty())
        return generation;
    FWorker.Post(TRequest{generation, SuggestionUrl(Base(), t), t, FLocal.Records()});
    return generation;
}

void TStockSearch::Deliver(quint64 generation, const QStringList& lines) {
    // Runs on the main thread; results of a generation older than the latest FindStock call are
    // dropped here.
    if (generation != FGeneration || AppClosing)
        return;
    Q_EMIT ResultsReady(lines);
}

int TStockSearch::RunningSearches() {
    return searches.count();
}

bool TStockSearch::WaitForSearches(int ms) {
    return searches.waitForNone(ms);
}
