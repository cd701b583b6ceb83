/*
 * Runs the listings command. It either prints the built-in outside-index catalogue, or pages
 * through one period's new listings with TNewStockChain and prints them as text or JSON. The chain
 * hands out one page request at a time: Start gives the first, and each fetched page goes back
 * through Accept, which yields the next request or none. Added then gives the items taken in. The
 * cutoff of the first request is kept for the output header.
 */
#include "app/ListingsCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/info/NewStockChain.h"
#include "core/info/OutIndex.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
int Fail(QTextStream& err, const QString& why) {
    err << "tickerly listings: " << why << "\n";
    return 1;
}

// The position of that period label in NewStockPeriods(), or 0 when the label is absent, since
// indexOf then gives -1.
int FirstShownPeriod() {
    return qMax(0, NewStockPeriods().indexOf(QStringLiteral("最近一个月")));
}

// An eight-digit yyyyMMdd string becomes yyyy-MM-dd; a string that does not parse gives an empty
// result.
QString IsoDate(const QString& date8) {
    return QDate::fromString(date8, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate);
}

void PrintJson(QTextStream& out, const QJsonObject& root) {
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// The JSON pages are built in either mode, while the text form is written page by page with each
// item id padded to 20 characters. No data folder is prepared and nothing is fetched.
int PrintOutside(const TListingsOptions& options, QTextStream& out) {
    QJsonArray pages;
    for (const TOutIndexPage& page : OutIndexCatalogue()) {
        QJsonArray items;
        for (const TOutIndexItem& item : page.Items)
            items.append(QJsonObject{{QStringLiteral("id"), item.Id}, {QStringLiteral("name"), item.Name}});
        pages.append(QJsonObject{{QStringLiteral("caption"), page.Caption},
                                 {QStringLiteral("list"), page.ListName},
                                 {QStringLiteral("items"), items}});
        if (!options.json) {
            out << page.Caption << " (" << page.ListName << ")\n";
            for (const TOutIndexItem& item : page.Items)
                out << "  " << item.Id.leftJustified(20) << " " << item.Name << "\n";
        }
    }
    if (options.json)
        PrintJson(out, QJsonObject{{QStringLiteral("pages"), pages}});
    out.flush();
    return 0;
}
} // namespace

bool ParseListingsArgs(const QStringList& args, TListingsOptions& options, QString& error) {
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        if (arg == QLatin1String("--outside")) {
            options.outside = true;
        } else if (arg != QLatin1String("--period")) {
            error = QStringLiteral("unknown option ") + arg;
        } else if (i + 1 >= args.size()) {
            error = QStringLiteral("--period needs a value");
        } else {
            // The loop stops at the first error. Example: with four period choices, "--period 4"
            // or "--period x" sets "--period takes 0 to 3 (...)" with the choices listed.
            bool number = false;
            options.period = args[++i].toInt(&number);
            const int choices = int(NewStockPeriods().size());
            if (!number || options.period < 0 || options.period >= choices)
                error = QStringLiteral("--period takes 0 to %1 (%2)")
                            .arg(choices - 1)
                            .arg(NewStockPeriods().join(QLatin1Char(',')));
        }
    }
    // period stays -1 unless --period was given, so only an explicit period conflicts with
    // --outside.
    if (error.isEmpty() && options.outside && options.period >= 0)
        error = QStringLiteral("--outside takes no --period");
    return error.isEmpty();
}

int RunListingsCommand(const TListingsOptions& options, QTextStream& out, QTextStream& err) {
    if (options.outside)
        return PrintOutside(options, out);
    if (!PrepareBoardCommand(QStringLiteral("listings"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    CollectFetchReports();
    // Without --period the choice is the one the window shows first.
    const int choice = options.period >= 0 ? options.period : FirstShownPeriod();
    TNewStockChain chain;
    std::optional<TNewStockRequest> request = chain.Start(choice, QDate::currentDate());
    // The cutoff is empty when Start gives no request; then no page is fetched and the output
    // holds only the period line.
    const QString cutoff = request ? request->Cutoff : QString();
    QList<TNewStockItem> items;
    while (request) {
        const TNewStockPage page = FetchNewStockPage(*request);
        PrintFetchReports(QStringLiteral("listings"), err);
        // The first page of the listings table always has rows; none means
        // the fetch failed or the reply was not the table.
        if (request->Page == 1 && page.Rows == 0)
            return Fail(err, QStringLiteral("no listings table in the reply of ") + NewStockPageUrl(1));
        // The loop ends when Accept returns no further request.
        request = chain.Accept(*request, page);
        items += chain.Added();
    }
    // value() gives an empty label for an index outside the list.
    const QString period = NewStockPeriods().value(choice);
    if (options.json) {
        QJsonArray rows;
        // Each row's "code" is the id without its first two characters, and its date is turned
        // into ISO form.
        for (const TNewStockItem& item : items)
            rows.append(QJsonObject{{QStringLiteral("id"), item.Id},
                                    {QStringLiteral("code"), item.Id.mid(2)},
                                    {QStringLiteral("date"), IsoDate(item.Date)},
                                    {QStringLiteral("line"), item.Line}});
        PrintJson(out, QJsonObject{{QStringLiteral("period"), period},
                                   {QStringLiteral("cutoff"), IsoDate(cutoff)},
                                   {QStringLiteral("rows"), rows}});
    } else {
        out << period << " (" << IsoDate(cutoff) << ")\n";
        for (const TNewStockItem& item : items)
            out << item.Line << "\n";
    }
    out.flush();
    return 0;
}
