/*
 * Implements the survey command. ParseSurveyArgs fills TSurveyOptions, and RunSurveyCommand
 * prepares the data folder, starts collecting fetch reports and sets one time bound over all the
 * feeds. It then takes either the related-stocks path or the full survey. Each feed's result
 * becomes a JSON array or object that serves both the --json document and the plain-text lines.
 * EndSurvey closes both successful paths, printing the feed reports and turning a cut fetch into
 * exit code 1.
 */
#include "app/SurveyCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/boards/ListRecords.h"
#include "core/info/StockSurveyFetch.h"
#include "core/net/WebFetch.h"
#include "core/quote/StockInfo.h"
#include "core/util/MarketCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// The first two characters must be "sh" or "sz" and the whole id must be well formed. "sh600000"
// passes the prefix test, while an empty id or "hk00700" fails.
bool IsSurveyed(const QString& id) {
    const QString market = id.left(2);
    return (market == QLatin1String("sh") || market == QLatin1String("sz")) && IsWellFormedStockID(id);
}

// An empty array when the lookup gave nothing. Each record is cast to TBKRec, so the list must
// hold only sector records.
QJsonArray SectorsJson(const std::optional<TDataLst>& sectors) {
    QJsonArray out;
    if (sectors)
        for (const auto& rec : *sectors) {
            const auto* bk = static_cast<const TBKRec*>(rec.get());
            out.append(QJsonObject{{QStringLiteral("code"), bk->BKCode},
                                   {QStringLiteral("name"), bk->BKName},
                                   {QStringLiteral("change"), bk->BKUpDown},
                                   {QStringLiteral("lead"), bk->StockName}});
        }
    return out;
}

// Revenue decides the rows, and profit is paired with it by index. With 4 revenue rows and 3
// profit rows, the fourth object has no "profit" key. With no revenue, the result is empty
// whatever profit holds.
QJsonArray IncomeJson(const std::optional<QList<TMapCol>>& revenue,
                      const std::optional<QList<TMapCol>>& profit) {
    QJsonArray out;
    if (!revenue)
        return out;
    for (int i = 0; i < revenue->size(); ++i) {
        const TMapCol& r = revenue->at(i);
        QJsonObject o{{QStringLiteral("year"), r.year},
                      {QStringLiteral("quarter"), r.quarter},
                      {QStringLiteral("revenue"), double(r.Amt)}};
        if (profit && i < profit->size())
            o.insert(QStringLiteral("profit"), double(profit->at(i).Amt));
        out.append(o);
    }
    return out;
}

// The reasons of the feeds that failed go to stderr; past the time bound
// the command fails with what it printed, and says so.
int EndSurvey(int rc, QTextStream& err) {
    PrintFetchReports(QStringLiteral("survey"), err);
    // A nonzero rc is kept as it is. A zero becomes 1 when the bound cut at least one fetch, so
    // partial output never counts as success.
    if (rc == 0 && TFetchTimeBound::CutAFetch()) {
        err << "tickerly survey: the time bound passed; the feeds named above did not answer\n";
        return 1;
    }
    return rc;
}

int RunRelated(const QString& id, bool json, QTextStream& out, QTextStream& err) {
    const auto sectors = FetchLXOwnerBK(id);
    const auto related = FetchLXRelated(id);
    // Fails only when both feeds gave nothing. If one answered, its half is printed and the other
    // half stays empty.
    if (!sectors && !related) {
        err << "tickerly survey: no related-stocks feed answered for " << id << "\n";
        return 1;
    }
    QJsonArray peers;
    if (related)
        for (const TXGStock& s : *related)
            peers.append(QJsonObject{{QStringLiteral("id"), s.StockID},
                                     {QStringLiteral("name"), s.StockName},
                                     {QStringLiteral("price"), s.CurPrice},
                                     {QStringLiteral("change"), s.UpDown}});
    if (json) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("sectors"), SectorsJson(sectors)},
                                         {QStringLiteral("related"), peers}})
                   .toJson(QJsonDocument::Indented);
        return 0;
    }
    // The text form reads back the same JSON values as the --json form, so both show the same
    // fields.
    out << "所属板块\n";
    for (const QJsonValue& s : SectorsJson(sectors))
        out << "  " << s[QStringLiteral("name")].toString() << "  " << s[QStringLiteral("change")].toString()
            << "%  " << s[QStringLiteral("lead")].toString() << "\n";
    out << "相关个股\n";
    for (const QJsonValue& p : peers)
        out << "  " << p[QStringLiteral("id")].toString() << "  " << p[QStringLiteral("name")].toString()
            << "  " << p[QStringLiteral("price")].toString() << "  " << p[QStringLiteral("change")].toString()
            << "\n";
    return 0;
}
} // namespace

bool ParseSurveyArgs(const QStringList& args, TSurveyOptions& options, QString& error) {
    // The loop stops at the first error. A second positional argument is an error, and the id is
    // trimmed and lowercased, so " SH600000" becomes "sh600000".
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        if (arg == QLatin1String("--related"))
            options.related = true;
        else if (arg.startsWith(QLatin1Char('-')) || !options.stockId.isEmpty())
            error = QStringLiteral("unexpected argument ") + arg;
        else
            options.stockId = arg.trimmed().toLower();
    }
    // Also catches a missing id, since an empty stockId fails IsSurveyed.
    if (error.isEmpty() && !IsSurveyed(options.stockId))
        error = QStringLiteral("survey takes one Shanghai or Shenzhen id, such as sh600000");
    return error.isEmpty();
}

int RunSurveyCommand(const TSurveyOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareBoardCommand(QStringLiteral("survey"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    // Collection starts before any fetch, so every feed below is included in what EndSurvey or the
    // failure path prints.
    CollectFetchReports();
    // The feeds run one after another; a stalling host must not hold the
    // command for seven fetch limits.
    const TFetchTimeBound bound(CommandTimeBound());
    const QString& id = options.stockId;
    if (options.related) {
        const int rc = RunRelated(id, options.json, out, err);
        // Stdout is flushed before the reports and the time-bound note go to stderr.
        out.flush();
        return EndSurvey(rc, err);
    }
    const TSurveyTarget t = SurveyTargetOf(id);
    const auto quote = GetStockInfo(id);
    QString name = quote ? quote->StockName : QString();
    // A "-" name is treated as no name, so FetchSurveyTitle gets an empty string.
    if (name == QLatin1String("-"))
        name.clear();
    const auto title = FetchSurveyTitle(t, name);
    const auto labels = FetchSurveyLabels(t);
    const auto sectors = FetchSurveyBKList(t);
    const auto basic = FetchSurveyBasic(t);
    const auto events = FetchSurveyEvents(t);
    // One reply holds both series; the value type only picks the member read.
    const QString income =
        GetUrlText(SurveyIncomeUrl(t, 2), QStringLiteral("UTF8"), QStringLiteral("survey"));
    const auto revenue = ParseIncomeMap(income, 0);
    const auto profit = ParseIncomeMap(income, 1);
    // Profit is not tested because it comes from the same reply as revenue. This failure path
    // returns 1 directly and skips EndSurvey's time-bound note.
    if (!title && !labels && !sectors && basic.isEmpty() && !events && !revenue) {
        PrintFetchReports(QStringLiteral("survey"), err);
        err << "tickerly survey: no survey feed answered for " << id << "\n";
        return 1;
    }
    QJsonArray labelArray, eventArray;
    QJsonObject indicators;
    if (labels)
        for (const TSurveyLabel& l : *labels)
            labelArray.append(
                QJsonObject{{QStringLiteral("name"), l.Name}, {QStringLiteral("effect"), l.Effect}});
    // Keyed by Label; a repeated label keeps the text of the last item.
    for (const TSurveyBasicItem& b : basic)
        indicators.insert(b.Label, b.Text);
    if (events)
        for (const TSurveyEvent& e : *events)
            eventArray.append(QJsonObject{{QStringLiteral("date"), e.NoticeDate},
                                          {QStringLiteral("type"), e.EventType},
                                          {QStringLiteral("content"), e.Content}});
    if (options.json) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("summary"), title.value_or(QString())},
                                         {QStringLiteral("labels"), labelArray},
                                         {QStringLiteral("sectors"), SectorsJson(sectors)},
                                         {QStringLiteral("indicators"), indicators},
                                         {QStringLiteral("events"), eventArray},
                                         {QStringLiteral("quarters"), IncomeJson(revenue, profit)}})
                   .toJson(QJsonDocument::Indented);
        out.flush();
        return EndSurvey(0, err);
    }
    // Line breaks are normalised to "\n"; a missing title prints an empty line.
    out << title.value_or(QString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
    for (const QJsonValue& l : labelArray)
        out << "[" << l[QStringLiteral("name")].toString() << "] ";
    out << "\n所属板块:";
    for (const QJsonValue& s : SectorsJson(sectors))
        out << " " << s[QStringLiteral("name")].toString() << " " << s[QStringLiteral("change")].toString()
            << "%";
    out << "\n";
    for (const TSurveyBasicItem& b : basic)
        out << (b.Label == QLatin1String("lbTime") ? b.Text : b.Caption + QLatin1Char(' ') + b.Text) << "\n";
    for (const QJsonValue& e : eventArray)
        out << e[QStringLiteral("date")].toString() << "  " << e[QStringLiteral("type")].toString() << "  "
            << e[QStringLiteral("content")].toString() << "\n";
    // Amounts are cut to whole numbers. A quarter without profit prints 0, because a missing JSON
    // key reads as 0.
    for (const QJsonValue& q : IncomeJson(revenue, profit))
        out << q[QStringLiteral("year")].toInt() << "-" << q[QStringLiteral("quarter")].toString() << "  "
            << qint64(q[QStringLiteral("revenue")].toDouble()) << "  "
            << qint64(q[QStringLiteral("profit")].toDouble()) << "\n";
    out.flush();
    return EndSurvey(0, err);
}
