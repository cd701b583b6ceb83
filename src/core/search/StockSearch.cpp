#include "core/search/StockSearch.h"

#include "core/AppGlobals.h"
#include "core/net/Hosts.h"
#include "core/net/PubThread.h"
#include "core/net/WebFetch.h"
#include "core/search/LocalStockFilter.h"
#include "core/search/SearchLines.h"
#include "core/search/Suggestions.h"
#include "core/util/DetachedThreadCount.h"
#include "core/util/TextRoutines.h"

#include <QCoreApplication>
#include <QPointer>
#include <thread>

namespace {

const QString kSearchFamily = QStringLiteral("Search");
const QString kLocalTableTag = QStringLiteral("添加自选股-FormCreate");
const QString kSuggestTag = QStringLiteral("查询自选股");

DetachedThreadCount searches;

struct SearchJob {
    QPointer<TStockSearch> owner;
    quint64 generation = 0;
    QString url;
    QString text;
    QList<TLocalStock> table; // the worker's own copy
};

// Runs on the worker. A blank answer (a failed fetch included) leaves the
// list as it was, so the local table is not searched either.
QStringList SearchLines(const SearchJob& job, bool& answered) {
    const QString answer = GetUrlText(job.url, QStringLiteral("936"), kSuggestTag);
    answered = !TrimText(answer).isEmpty();
    if (!answered)
        return {};
    return SuggestionLines(ParseSuggestions(answer)) + FindLocalStocks(job.table, job.text);
}

} // namespace

TStockSearch::TStockSearch(QObject* parent, BaseUrl base) : QObject(parent), FBase(std::move(base)) {}

QString TStockSearch::Base() const {
    return FBase ? FBase() : HostBase(kSearchFamily);
}

void TStockSearch::LoadLocalTable() {
    StartPubThread(LocalTableUrl(Base()), QStringLiteral("936"), QStringLiteral("syn"), kLocalTableTag, this,
                   [this](const QString& text) { LoadLocalStocks(text); });
}

void TStockSearch::LoadLocalStocks(const QString& script) {
    FLocal.SetRecords(ParseLocalStocks(script).value_or(QList<TLocalStock>()));
    Q_EMIT LocalTableLoaded(FLocal.rowCount());
}

quint64 TStockSearch::FindStock(const QString& text) {
    const quint64 generation = ++FGeneration;
    if (IsFuturesContractText(text)) {
        Q_EMIT ResultsReady({FuturesContractLine(text)});
        return generation;
    }
    const QString t = TrimText(text);
    if (t.isEmpty())
        return generation;
    SearchJob job{this, generation, SuggestionUrl(Base(), t), t, FLocal.Records()};
    std::thread([job = std::move(job), running = searches.enter()]() mutable {
        bool answered = false;
        const QStringList lines = SearchLines(job, answered);
        QCoreApplication* app = QCoreApplication::instance();
        if (answered && app && !AppClosing) {
            // Posted to the application object: the QPointer is only read on
            // the main thread, where the owner is destroyed.
            QMetaObject::invokeMethod(
                app,
                [owner = job.owner, generation = job.generation, lines] {
                    if (owner)
                        owner->Deliver(generation, lines);
                },
                Qt::QueuedConnection);
        }
        job = SearchJob();
        running.reset();
    }).detach();
    return generation;
}

void TStockSearch::Deliver(quint64 generation, const QStringList& lines) {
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
