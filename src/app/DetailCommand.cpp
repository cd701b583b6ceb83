/*
 * Fetches one quote cycle for a single Shanghai or Shenzhen security and prints it, either as
 * indented JSON or as a text table in the detail window's layout. Figures, Sells and Buys read the
 * record into lists that both printers share, so labels and field order agree in both forms.
 * RunDetailCommand prepares the folder, settings and hosts, marks the security as the shown one,
 * runs the cycle, copies the received record, then lists the failed requests.
 */
#include "app/DetailCommand.h"

#include "app/CommandOptions.h"
#include "app/OneQuoteCycle.h"
#include "app/SimulatedMarket.h"
#include "core/AppGlobals.h"
#include "core/detail/DetailFigures.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "core/util/MarketCodes.h"
#include "ui/settings/ProxyPassword.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The detail block's figures, in the window's order: label, field name, text.
struct TFigure {
    QString Label, Name, Text;
};

// There are eighteen figures, and DetailTable prints them two to a line in this order, so an odd
// count would drop the last one. Four entries are computed rather than copied: the outer and inner
// quantities go through QtyAmountText, and the order ratio and difference come from the whole
// record.
QList<TFigure> Figures(const TStockRec& r) {
    return {
        {Str(u"今　开"), Str(u"TodayStartPrice"), r.TodayStartPrice},
        {Str(u"昨　收"), Str(u"YesterdayLastPrice"), r.YesterdayLastPrice},
        {Str(u"最　高"), Str(u"TopPrice"), r.TopPrice},
        {Str(u"最　低"), Str(u"LowPrice"), r.LowPrice},
        {Str(u"成交量"), Str(u"DealQty"), r.DealQty},
        {Str(u"成交额"), Str(u"DealAmt"), r.DealAmt},
        {Str(u"换手率"), Str(u"Turnover"), r.Turnover},
        {Str(u"市盈率"), Str(u"PERatio"), r.PERatio},
        {Str(u"流通值"), Str(u"BSMarketValue"), r.BSMarketValue},
        {Str(u"总市值"), Str(u"TotalMarketValue"), r.TotalMarketValue},
        {Str(u"涨停价"), Str(u"TopLimitPrice"), r.TopLimitPrice},
        {Str(u"跌停价"), Str(u"DownLimitPrice"), r.DownLimitPrice},
        {Str(u"外盘手"), Str(u"OutQty"), QtyAmountText(r.OutQty)},
        {Str(u"委　比"), Str(u"OrderRatio"), OrderRatioText(r)},
        {Str(u"内盘手"), Str(u"InQty"), QtyAmountText(r.InQty)},
        {Str(u"委　差"), Str(u"OrderDiff"), OrderDiffText(r)},
        {Str(u"市净率"), Str(u"PriceNetAssetRatio"), r.PriceNetAssetRatio},
        {Str(u"量　比"), Str(u"VolumeRatio"), r.VolumeRatio},
    };
}

struct TLevel {
    QString Price, Qty;
};
std::array<TLevel, 5> Sells(const TStockRec& r) {
    return {{{r.Sell1Price, r.Sell1Qty},
             {r.Sell2Price, r.Sell2Qty},
             {r.Sell3Price, r.Sell3Qty},
             {r.Sell4Price, r.Sell4Qty},
             {r.Sell5Price, r.Sell5Qty}}};
}
std::array<TLevel, 5> Buys(const TStockRec& r) {
    return {{{r.Buy1Price, r.Buy1Qty},
             {r.Buy2Price, r.Buy2Qty},
             {r.Buy3Price, r.Buy3Qty},
             {r.Buy4Price, r.Buy4Qty},
             {r.Buy5Price, r.Buy5Qty}}};
}

QJsonArray LevelsJson(const std::array<TLevel, 5>& levels) {
    QJsonArray array;
    for (const TLevel& l : levels)
        array.append(QJsonObject{{QStringLiteral("Price"), l.Price}, {QStringLiteral("Qty"), l.Qty}});
    return array;
}

// The head fields come first, then the figures keyed by Name, the two books as arrays of five
// levels, and the trades. QJsonObject keeps its keys sorted, so the printed order is alphabetical,
// not insertion order.
QString DetailJson(const TStockRec& r) {
    QJsonObject o{{QStringLiteral("StockID"), r.StockID()},
                  {QStringLiteral("StockName"), r.StockName},
                  {QStringLiteral("StockCode"), r.StockCode},
                  {QStringLiteral("CurrentPrice"), r.CurrentPrice},
                  {QStringLiteral("UpDown"), r.UpDown},
                  {QStringLiteral("UpDownAmt"), r.UpDownAmt},
                  {QStringLiteral("Time"), r.Time}};
    for (const TFigure& f : Figures(r))
        o.insert(f.Name, f.Text);
    o.insert(QStringLiteral("Sell"), LevelsJson(Sells(r)));
    o.insert(QStringLiteral("Buy"), LevelsJson(Buys(r)));
    QJsonArray trades;
    // Trade slots with an empty time are skipped here and in the table, so unused slots print
    // nothing.
    for (const TBSDetail& d : r.BSDetail)
        if (!d.Time.isEmpty())
            trades.append(QJsonObject{{QStringLiteral("Time"), d.Time},
                                      {QStringLiteral("Price"), d.Price},
                                      {QStringLiteral("Qty"), d.Qty},
                                      {QStringLiteral("Tag"), d.Tag}});
    o.insert(QStringLiteral("Trades"), trades);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// The table is built as a head line, nine lines of two figures, the sell book from level 5 down to
// 1, the buy book from 1 up to 5, and then the trades.
QString DetailTable(const TStockRec& r) {
    QString text;
    QTextStream s(&text);
    s << r.StockName << "  " << r.StockCode << "  " << r.CurrentPrice << "  " << r.UpDown << "  "
      << r.UpDownAmt << "\n";
    const QList<TFigure> figures = Figures(r);
    for (qsizetype i = 0; i + 1 < figures.size(); i += 2)
        s << figures[i].Label << "  " << figures[i].Text << "    " << figures[i + 1].Label << "  "
          << figures[i + 1].Text << "\n";
    const std::array<const char16_t*, 5> digits{u"一", u"二", u"三", u"四", u"五"};
    const auto sells = Sells(r);
    for (int level = 5; level >= 1; --level)
        s << Str(u"卖　") << Str(digits[size_t(level - 1)]) << "  " << sells[size_t(level - 1)].Price << "  "
          << sells[size_t(level - 1)].Qty << "\n";
    const auto buys = Buys(r);
    for (int level = 1; level <= 5; ++level)
        s << Str(u"买　") << Str(digits[size_t(level - 1)]) << "  " << buys[size_t(level - 1)].Price << "  "
          << buys[size_t(level - 1)].Qty << "\n";
    for (const TBSDetail& d : r.BSDetail)
        if (!d.Time.isEmpty())
            s << d.Time.right(8) << "  " << d.Price << "  " << d.Qty << "  " << d.Tag << "\n";
    // The stream buffers its output, so the text would be incomplete without this flush.
    s.flush();
    return text;
}
} // namespace

// The id is checked with IsWellFormedStockID and MarketOf, then only lower-cased, not trimmed.
bool ParseDetailArgs(const QStringList& args, TDetailOptions& options, QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // TakeCommonOption may advance i past the folder, so the loop's ++i then lands on the next
        // word.
        if (TakeCommonOption(args, i, options.dataDir, options.json, error)) {
            if (!error.isEmpty())
                return false;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("unknown option ") + arg;
            return false;
        } else if (!options.id.isEmpty()) {
            error = QStringLiteral("detail takes one security");
            return false;
        } else if (!IsWellFormedStockID(arg) || MarketOf(arg) != StockMarket::AShare) {
            error = QStringLiteral("not a Shanghai or Shenzhen security id: ") + arg;
            return false;
        } else {
            options.id = arg.toLower();
        }
    }
    if (options.id.isEmpty()) {
        error = QStringLiteral("detail needs a security id");
        return false;
    }
    return true;
}

int RunDetailCommand(const TDetailOptions& options, QTextStream& out, QTextStream& err) {
    QString folderError;
    const QString folder =
        ChooseDataFolder(options.dataDir, QCoreApplication::applicationDirPath(), &folderError);
    if (folder.isEmpty()) {
        err << "tickerly detail: " << folderError << "\n";
        return 1;
    }
    SetAppPath(folder);
    LoadSettings();
    LoadProxyPasswordForCommand();
    LoadHosts();
    TSimulatedMarket simulator;
    ErrorReportQueue::instance().setAccepting(true);

    // As the detail window's security, so the cycle fetches its trades when the quote has none.
    WatchList().SetCurStockID(options.id);
    RunOneQuoteCycle(WithShownStock(QString(), options.id));
    TStockRec rec;
    // Only a record that was actually received is printed; otherwise stdout stays empty.
    const bool received = CopyShownRecord(WatchList(), options.id, rec);
    if (received)
        out << (options.json ? DetailJson(rec) : DetailTable(rec));
    // stdout is flushed before the error lines, so the result appears ahead of them when both
    // streams share a terminal.
    out.flush();
    for (const TErrMsg& report : ErrorReportQueue::instance().drain())
        err << CapRunLogLine(report.Where + QStringLiteral(": ") + report.Msg) << "\n";
    if (!received) {
        err << "tickerly detail: no quote for " << options.id << "\n";
        return 1;
    }
    return 0;
}
