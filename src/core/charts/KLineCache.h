#pragma once
// The bar cache: data/<id>/KLine<kind><fq>.txt under the data folder, one
// line of "d,o,c,h,l,v;" pieces, newest first. A file written by a run in
// which some request failed carries a second line "partial", so the next run
// fetches the whole history again instead of continuing from its newest bar.

#include "core/charts/DayData.h"

#include <QString>
#include <mutex>

// True for "D", "W", "M" and "nofq", "qfq", "hfq".
bool IsBarKind(const QString& kind);
bool IsAdjustment(const QString& fq);
// The form an identifier is stored in: Shanghai and Shenzhen ids lower-cased.
QString NormalizedChartID(const QString& stockId);
// The folder name of an identifier under data/ (":" encoded as "%3A"), or an
// empty text when the identifier does not have its market's form.
QString CacheFolderName(const QString& stockId);
// The cache file of a series; empty when any part is not well formed.
QString KLineCachePath(const QString& stockId, const QString& fq, const QString& kind);

// Serialises everything that reads, downloads into or writes one cache file.
std::unique_lock<std::mutex> LockCacheFile(const QString& path);

struct TCacheRead {
    bool existed = false;
    bool complete = false; // written by a run whose requests all succeeded
    bool broken = false;   // a piece this program would not write (short, bad date or number)
    bool closing = false;  // the program began to shut down while reading
};

// Empties the list and reads the file into it (file order). Sets DataKey when
// the file existed. Pure text parsing is ParseKLineCache.
TCacheRead LoadLocalData(const QString& stockId, const QString& fq, const QString& kind, TDayDataList& list);
TCacheRead ParseKLineCache(const QByteArray& bytes, TDayDataList& list);
QString FormatKLineCache(const TDayDataList& list, bool complete);

// Replaces the file atomically (folders created when missing). Refuses, and
// returns false, when the file holds more good bars than the list, so a failed
// or empty download never shrinks a cache; a broken file counts as empty. The caller holds LockCacheFile.
bool SaveToIni(const QString& stockId, const QString& fq, const QString& kind, const TDayDataList& list,
               bool complete, QString* error = nullptr);
