#pragma once
// The stock search behind the "添加自选股" dialog: the local table, loaded once
// per run, and an idle request worker that asks the suggestion service and
// then looks through its own copy of the local table (a search typed while
// another is out abandons it to a thread of its own). Only the newest search
// reports: a slow earlier answer never replaces the list of a later one.
// Lives on the main thread; signals are emitted there.

#include "core/cycle/IdleRequestWorker.h"
#include "core/search/LocalStockTable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TStockSearch : public QObject {
    Q_OBJECT
public:
    using BaseUrl = std::function<QString()>;

    // Without a base the host of the "Search" family is used.
    explicit TStockSearch(QObject* parent = nullptr, BaseUrl base = {});
    ~TStockSearch() override;

    // What a search worker is given: its own copy of everything it reads.
    struct TRequest {
        quint64 Generation = 0;
        QString Url;
        QString Text;
        QList<TLocalStock> Table;
    };

    // Starts the one-shot fetch of the local table; the table is filled on
    // the main thread when it arrives.
    void LoadLocalTable();
    // Fills the table from the script text; an unreadable text leaves it empty.
    void LoadLocalStocks(const QString& script);
    const TLocalStockModel& LocalTable() const { return FLocal; }

    // A futures contract typed in full is answered at once, without a
    // request; a blank text starts nothing. Every call makes the searches
    // started before it stale. Returns the new generation.
    quint64 FindStock(const QString& text);
    quint64 Generation() const { return FGeneration; }

    // Searches still running, over every instance.
    static int RunningSearches();
    // Waits up to ms for every search worker to end; false when some still run.
    static bool WaitForSearches(int ms);

Q_SIGNALS:
    // The lines of the newest search: online lines first, then local ones.
    // Not emitted when the suggestion service gave a blank answer.
    void ResultsReady(const QStringList& lines);
    void LocalTableLoaded(int records);

private:
    void Deliver(quint64 generation, const QStringList& lines);
    QString Base() const;

    BaseUrl FBase;
    TLocalStockModel FLocal;
    quint64 FGeneration = 0;
    TIdleRequestWorker<TRequest, std::optional<QStringList>> FWorker;
};
