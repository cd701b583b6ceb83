#pragma once
// Conversions between the market-code forms of the quote services.

#include <QString>

QString SuffixCodeToStockID(const QString& code);   // 600000.SS -> sh600000
QString DigitCodeToStockID(const QString& code);    // 6000001 -> sh600000
QString StockIDToDigitCode(const QString& stockId); // sh600000 -> 6000001
QString MarketToDigit(const QString& market);       // SH -> 1, SZ -> 2
QString DigitToMarket(const QString& digit);        // 1 -> sh, 2 -> sz
QString MarketToSuffix(const QString& market);      // SH -> SS, SZ -> SZ
QString MarketNoToPrefix(const QString& number);    // 0 -> sz, 1 -> sh

// Market of an identifier, in the routing order of the quote cycle.
enum class StockMarket { Futures, HongKong, OutsideIndex, AShare };
StockMarket MarketOf(const QString& stockId);
// True when the identifier has its market's form and may name a file or a URL part.
bool IsWellFormedStockID(const QString& stockId);
