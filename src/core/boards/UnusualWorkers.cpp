/*
 * Fetches and parses the movement replies for both windows. Each path goes from the reply text
 * through ParseUnusual into the result's rows, reports movements whose number could not be read,
 * and copies the Understood and Offered values. The all-day path also builds the count tables.
 */
#include "core/boards/UnusualWorkers.h"

#include "core/boards/UnusualEndpoints.h"
#include "core/boards/UnusualReplies.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"

namespace {
void ReportUnread(const TUnusualParse& parse, const char* tag) {
    // Only the number of unread movements and the first of them are logged. Nothing is posted when
    // none were unread.
    if (!parse.Unread.isEmpty())
        PostErrMsg(QString::fromUtf8(tag), QStringLiteral("%1 movement(s) without a quantity: %2")
                                               .arg(parse.Unread.size())
                                               .arg(parse.Unread.first()));
}
} // namespace

TUnusualReply FetchUnusual(const TUnusualRequest& request) {
    TUnusualReply reply;
    const QString text = GetUrlText(UnusualUrl(request.Filter), QStringLiteral("UTF8"),
                                    QStringLiteral("ThrdUnUsual-异动取数"));
    const TUnusualParse parse = ParseUnusual(text, request.UsePool, reply.Rows);
    ReportUnread(parse, "TThrdUnUsual-Execute");
    reply.Understood = parse.Understood;
    reply.Offered = parse.Offered;
    return reply;
}

TAllDayMovements ReadAllDayMovements(const QString& reply) {
    TAllDayMovements day;
    const TUnusualParse parse = ParseUnusual(reply, false, day.Rows);
    ReportUnread(parse, "异动刷新");
    day.Understood = parse.Understood;
    day.Offered = parse.Offered;
    // Counts are built only for an understood reply. Otherwise they stay default-constructed, like
    // the empty rows.
    if (day.Understood)
        day.Counts = CountMovements(day.Rows);
    return day;
}

TAllDayMovements FetchAllDayMovements() {
    return ReadAllDayMovements(
        GetUrlText(UnusualAllDayUrl(), QStringLiteral("UTF8"), QStringLiteral("异动刷新")));
}
