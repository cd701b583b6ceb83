/*
 * Runs the overview command. It fetches one market-overview cycle through FetchBoardReply under a
 * time bound and prints whatever parts came, either as JSON or as text boxes and tab-separated
 * tables. Each part of TOverviewCycle is optional or flagged, and both outputs skip parts that are
 * absent. Failure messages go to err after the output is flushed. Any failure gives status 1, even
 * when other parts were printed.
 */
#include "app/OverviewCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/boards/ListRecords.h"
#include "core/net/WebFetch.h"
#include "core/overview/OverviewCycle.h"
#include "core/overview/OverviewTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Sector, message and count tables show at most this many rows, in JSON and text alike.
constexpr int kShownRows = 10;

// The raw heat is written beside its HeatText label; the counts and broken ratio are written as
// numbers.
QJsonObject MoodJson(const TMarketMood& m) {
    return {{QStringLiteral("heat"), m.Heat},
            {QStringLiteral("heatText"), HeatText(m.Heat)},
            {QStringLiteral("rise"), m.RiseCount},
            {QStringLiteral("fall"), m.FallCount},
            {QStringLiteral("stay"), m.StayCount},
            {QStringLiteral("limitUp"), m.LimitUpCount},
            {QStringLiteral("limitDown"), m.LimitDownCount},
            {QStringLiteral("broken"), m.BrokenCount},
            {QStringLiteral("brokenRatio"), m.BrokenRatio}};
}

// An index without a change gets "change": null. "up", "down" and "flat" appear only for rows with
// breadth.
QJsonArray IndexesJson(const std::vector<TIndexRow>& rows) {
    QJsonArray out;
    for (const TIndexRow& r : rows) {
        QJsonObject o{{QStringLiteral("name"), r.Name},
                      {QStringLiteral("code"), r.Code},
                      {QStringLiteral("market"), r.Market},
                      {QStringLiteral("value"), r.Value},
                      {QStringLiteral("change"), r.HasChange ? QJsonValue(r.Change) : QJsonValue()}};
        if (r.HasBreadth()) {
            o.insert(QStringLiteral("up"), r.Up);
            o.insert(QStringLiteral("down"), r.Down);
            o.insert(QStringLiteral("flat"), r.Flat);
        }
        out.append(o);
    }
    return out;
}

// Example: with 25 rows only the first 10 are written, each as an object keyed by the given field
// names.
QJsonArray RowsJson(const TDataLst& rows, const QStringList& names) {
    QJsonArray out;
    for (int i = 0; i < rows.Count() && i < kShownRows; ++i) {
        QJsonObject o;
        for (const QString& name : names)
            o.insert(name, rows.At(i)->Value(name));
        out.append(o);
    }
    return out;
}

// The parts of the cycle that came; a feed that failed leaves its part out.
QString Json(const TOverviewCycle& c) {
    QJsonObject all;
    if (c.Mood)
        all.insert(QStringLiteral("mood"), MoodJson(*c.Mood));
    if (c.Indexes)
        all.insert(QStringLiteral("indexes"), IndexesJson(*c.Indexes));
    if (c.Northbound)
        all.insert(QStringLiteral("northbound"),
                   QJsonObject{{QStringLiteral("hk2sh"), c.Northbound->Shanghai},
                               {QStringLiteral("hk2sz"), c.Northbound->Shenzhen}});
    if (c.HasSectors)
        all.insert(QStringLiteral("sectors"), RowsJson(c.Sectors, TBKRec::FieldNames()));
    if (c.HasMessages)
        all.insert(QStringLiteral("messages"), RowsJson(c.Messages, TBKYD::FieldNames()));
    if (c.HasCounts)
        all.insert(QStringLiteral("counts"), RowsJson(c.Counts, TYDCount::FieldNames()));
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
}

// Text form of the mood, index and northbound parts. An index line ends with up/down/flat counts
// only when the row has breadth.
void PrintBoxes(const TOverviewCycle& c, QTextStream& out) {
    if (c.Mood) {
        const TMarketMood& m = *c.Mood;
        out << "市场热度:" << HeatText(m.Heat) << "\n";
        out << "涨/跌: " << m.RiseCount << "/" << m.FallCount << "  平:" << m.StayCount << "\n";
        out << "涨跌停: " << m.LimitUpCount << "/" << m.LimitDownCount << "  " << BrokenText(m) << "\n\n";
    }
    if (c.Indexes)
        for (const TIndexRow& r : *c.Indexes) {
            out << IndexLabel(r.Name) << " " << r.Value << " " << IndexChangeText(r);
            if (r.HasBreadth())
                out << r.Up << "/" << r.Down << "/" << r.Flat;
            out << "\n";
        }
    if (c.Northbound) {
        out << "\n沪港通北向:" << AmtText(c.Northbound->Shanghai) << "\n";
        out << "深港通北向:" << AmtText(c.Northbound->Shenzhen) << "\n";
    }
}

// Prints a tab-joined header of the field names, then at most kShownRows tab-joined rows.
void PrintRows(const TDataLst& rows, const QStringList& names, QTextStream& out) {
    out << "\n" << names.join(QLatin1Char('\t')) << "\n";
    for (int i = 0; i < rows.Count() && i < kShownRows; ++i) {
        QStringList cells;
        for (const QString& name : names)
            cells << rows.At(i)->Value(name);
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
}

} // namespace

bool ParseOverviewArgs(const QStringList& args, TOverviewOptions& options, QString& error) {
    // Only the options TakeCommonOption takes are accepted; anything else sets an unknown-option
    // error, which stops the loop.
    for (int i = 0; i < args.size() && error.isEmpty(); ++i)
        if (!TakeCommonOption(args, i, options.dataDir, options.json, error))
            error = QStringLiteral("unknown option ") + args[i];
    return error.isEmpty();
}

namespace {
// The Shanghai and Shenzhen time lines count as an answer here, though neither output prints them.
bool AnyPartCame(const TOverviewCycle& c) {
    return c.Mood || c.Indexes || c.Northbound || c.SHTimeLine || c.SZTimeLine || c.HasSectors ||
           c.HasMessages || c.HasCounts;
}

// A cycle of which no feed answered prints nothing, rather than an empty
// market that seems to have answered.
void PrintCycle(const TOverviewCycle& cycle, bool json, QTextStream& out) {
    if (!AnyPartCame(cycle))
        return;
    if (json)
        out << Json(cycle);
    else {
        PrintBoxes(cycle, out);
        // The text tables use fixed column lists, while the JSON form uses every field name of the
        // record type.
        if (cycle.HasSectors)
            PrintRows(cycle.Sectors,
                      {QStringLiteral("SN"), QStringLiteral("BKCode"), QStringLiteral("BKName"),
                       QStringLiteral("BKUpDown"), QStringLiteral("StockName"),
                       QStringLiteral("StockUpDown")},
                      out);
        if (cycle.HasMessages)
            PrintRows(cycle.Messages,
                      {QStringLiteral("Time"), QStringLiteral("BKName"), QStringLiteral("Msg")}, out);
        if (cycle.HasCounts)
            PrintRows(cycle.Counts,
                      {QStringLiteral("SN"), QStringLiteral("StockName"), QStringLiteral("YDCount"),
                       QStringLiteral("LDCount"), QStringLiteral("LKCount")},
                      out);
    }
}
} // namespace

int RunOverviewCommand(const TOverviewOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareBoardCommand(QStringLiteral("overview"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    // The feeds run one after another; a stalling host must not hold the
    // command for eight fetch limits.
    const TFetchTimeBound bound(CommandTimeBound());
    const TOverviewCycle cycle = FetchOverviewCycle(FetchBoardReply);
    PrintCycle(cycle, options.json, out);
    out.flush();
    // out is flushed first, so the printed parts are written before the failure messages.
    for (const QString& failure : cycle.Failures)
        err << "tickerly overview: " << failure << "\n";
    return cycle.Failures.isEmpty() ? 0 : 1;
}
