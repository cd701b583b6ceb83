#pragma once
// Addresses of the quote feeds. Hosts come from config.ini [Hosts] (families
// Quote, TradeDetail, Futures, HongKong, List); the fixed words that the
// services expect in their queries are [Hosts] values too, so a service that
// changes one can be followed without a new build:
//
//   key             used in                         default form
//   DetailCallback  trade-detail fallback _callback  jsonp55
//   DetailStamp     trade-detail fallback _          "0." + 16 digits
//   HKCallback      Hong Kong quote cb               "jQuery.jQuery" + 16 digits + "_" + 13 digits
//   HKToken         Hong Kong quote token            32 lower-case hex digits
//   HKStamp         Hong Kong quote _                13 digits
//   IndexCallback   outside-index list cb            "jQuery" + 22 digits + "_" + 13 digits
//   IndexToken      outside-index list ut            32 lower-case hex digits
//   IndexStamp      outside-index list _             13 digits
//
// Every code or identifier that goes into an address is percent-encoded; the
// separators the services read (",", ":" and ".") stay as they are.

#include <QString>

// Real-time quote: "/q=" + ids, where ids is the batch as the cycle built it
// (each identifier followed by ",", e.g. "sh600000,sz000001,").
QString QuoteUrl(const QString& ids);
// Recent trades of one A-share when the quote carries none.
QString TradeDetailUrl(const QString& stockId);
// One futures code, e.g. "IF20121".
QString FuturesUrl(const QString& code);
// Hong Kong quote; codes as the cycle joined them, e.g. "007005,".
QString HKQuoteUrl(const QString& codes);
// Outside indexes of one group tag ("21", "23", "6", "3"); codes joined with ",",
// e.g. "i:100.HSI,i:100.N225".
QString IndexListUrl(const QString& tag, const QString& codes);

// Chart feeds (family Chart; the composite indexes' minute script: family
// MinuteScript). The stamps ChartStamp, MinuteScriptStamp and KLineStamp are
// [Hosts] values, each a "0." fraction by default.
QString MinuteQueryUrl(const QString& stockId);  // one day of minutes
QString FiveDayQueryUrl(const QString& stockId); // five days of minutes
QString MinuteScriptUrl(const QString& stockId); // sh000001 or sz399001
// Bars of one window: period "day", "week" or "month"; start and end as
// YYYY-MM-DD; fq "nofq" (sent as the empty text), "qfq" or "hfq".
QString KLineUrl(const QString& stockId, const QString& period, const QString& start, const QString& end,
                 const QString& fq);
