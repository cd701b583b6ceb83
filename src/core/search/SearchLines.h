#pragma once
// The lines of the stock search list. Each line is 50 characters of display
// text followed by the security id in upper case, so the id of a picked line
// is found again without a second list.

#include <QString>

struct TLocalStock;

constexpr int kSearchLineTextWidth = 50;

// s followed by spaces, then cut to exactly n characters (UTF-16 code units).
QString PadCut(const QString& s, int n);
// "上海", "深圳" or "香港" for SH, SZ and HK in any letter case; empty for other markets.
QString MarketLabel(const QString& market);
// A line of the suggestion service; empty when the market is not listed.
QString OnlineResultLine(const QString& market, const QString& code, const QString& name);
// A line of the local table; empty when its market is not listed.
QString LocalResultLine(const TLocalStock& rec);
// An index-futures contract typed in full: starts with "I" (any case) and has six characters.
bool IsFuturesContractText(const QString& text);
// The single line for such a contract; its id carries the market digit 1 (IF2012 -> IF20121).
QString FuturesContractLine(const QString& text);
// The id of a list line: its text after the first 50 characters, trimmed.
QString StockIDOfLine(const QString& line);
