#pragma once
// Addresses of the movement feed, family "Changes" of config.ini [Hosts].
// Its fixed words are [Hosts] values too:
//
//   key              used in                     default form
//   ChangesToken     ut of both requests         32 lower-case hex digits
//   ChangesStamp     _ of both requests          13 digits
//   ChangesCallback  cb of the all-day request   "jQuery" + 21 digits + "_" + 13 digits
//
// The live request's callback is "YDData". Every value that reaches a query
// is percent-encoded.

#include <QString>

// The latest 64 movements of the types of `filter` (the stored UnusualFilter).
QString UnusualUrl(const QString& filter);
// Every movement of the day, of all 22 types.
QString UnusualAllDayUrl();
