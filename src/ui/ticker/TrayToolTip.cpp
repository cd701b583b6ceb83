/*
 * Returns the title alone for an empty holding. Otherwise it appends two labelled lines, the day's
 * profit and then the market value, each through FormatPrice.
 */
#include "ui/ticker/TrayToolTip.h"

#include "core/quote/Portfolio.h"
#include "core/util/NumberRoutines.h"

QString TrayToolTip(const QString& title, const TPortfolio& holding) {
    if (holding.IsEmpty())
        return title;
    return title + QStringLiteral("\n当日盈亏 ") + FormatPrice(2, holding.DayProfit) +
           QStringLiteral("\n持仓市值 ") + FormatPrice(2, holding.MarketValue);
}
