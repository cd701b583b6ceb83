#pragma once
// The screening service: the query for a condition string, its reply
// ("var <name>=" followed by a JSON object) and the rows of the result table.
//
// Hosts: family "Screen" of config.ini [Hosts] for the query, the sector
// picker's page /xuangu/ and the notices pages; the fixed words of the query
// are [Hosts] values ScreenToken (token, nine lower-case letters) and
// ScreenName (jn, the reply's variable name).

#include "core/screener/SeltionField.h"

#include <QString>
#include <QStringList>
#include <QStringView>

constexpr int kScreenMaxPageSize = 6000;
constexpr int kScreenDefaultPageSize = 40;

struct TScreenReply {
    QStringList Results;
    QString AtPage = QStringLiteral("0");
    QString PageCount = QStringLiteral("0");
    QString PageSize = QStringLiteral("0");
    QString AllCount = QStringLiteral("0");
};

// The page size as the edit keeps it: 1 ... 6000.
int ClampScreenPageSize(int size);

// The condition string is percent-encoded except for its grammar ("[]()|,").
QString ScreenQueryUrl(const QString& condition, int page, int pageSize);
QString ScreenerPageUrl();
// The screener page with its three sector lists, fetched (GBK) through the
// web fetch; empty when the request failed (reported as usual).
QString FetchScreenerPage();
// The notices page of a six-digit code; empty for anything else.
QString NoticesUrl(const QString& code);

// False when the text is not an assignment of a JSON object; a reply without
// Results is still a reply (no rows).
bool ParseScreenReply(QStringView text, TScreenReply& out);

// One page through the web fetch. False with `error` set when the request
// fails or the reply is not one.
bool FetchScreenPage(const QString& condition, int page, int pageSize, TScreenReply& out, QString& error);
// Every page, in order: the whole match list.
bool FetchScreenAll(const QString& condition, QStringList& results, QString& error);

// The code of a Results string: its second piece.
QString ScreenResultCode(const QString& result);
// The cells of one result row in list order; `sn` is the row's 1-based number.
// A Results string with fewer pieces than columns leaves the rest empty.
QStringList ScreenRowCells(const TSeltionFieldLst& list, const QString& result, int sn);
extern const char* const kNoticeCellText; // "公告(点击查看公告)"
