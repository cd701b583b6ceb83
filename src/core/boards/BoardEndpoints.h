#pragma once
// Addresses of the sector list, sector members and A-share ranking. The
// sector list is family "Boards" of config.ini [Hosts], the other two family
// "List". The fixed words the services expect are [Hosts] values too:
//
//   key             used in                     default form
//   BKToken         sector list token           32 lower-case hex digits
//   BKStockCallback sector members cb           "jQuery" + 21 digits + "_" + 13 digits
//   BKStockWord     sector members ut           six lower-case letters
//   BKStockStamp    sector members _            13 digits (sent with a trailing blank)
//   AListCallback   A-share ranking cb          "jQuery" + 21 digits + "_" + 13 digits
//   AListToken      A-share ranking ut          32 lower-case hex digits
//   AListStamp      A-share ranking _           13 digits
//
// Every value that reaches a query is percent-encoded.

#include <QString>

// kind is "HY", "GN" or "DY" (see NormalBKIndex).
QString BKListUrl(const QString& kind);
QString BKStocksUrl(const QString& bkCode);
// sortRule "-1" asks for the smallest first, anything else for the largest.
QString AListUrl(int page, int pageSize, const QString& sortField, const QString& sortRule);
