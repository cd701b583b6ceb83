/*
 * Builds the screening service's URLs and turns its replies into table rows. FetchScreenPage gets
 * one page through DoGetUrl, and ParseScreenReply reads the JSON after the "=" into a
 * TScreenReply. FetchScreenAll repeats this page by page and concatenates the Results strings.
 * ScreenResultCode and ScreenRowCells then split each comma-joined Results string into a code and
 * into cells that follow the selected columns in list order.
 */
#include "core/screener/ScreenQuery.h"

#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/quote/JsonReader.h"
#include "core/screener/DecimalText.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {
// Characters listed in keep stay literal and the rest is percent-encoded, so a value cannot break
// the query's own separators.
QString Encoded(const QString& value, const QByteArray& keep = QByteArray()) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
}

QString Word(const char* key, const char* def) {
    return Encoded(HostValue(QLatin1String(key), QLatin1String(def)));
}

QString ScreenBase() {
    return HostBase(QStringLiteral("Screen"));
}

constexpr int kMaxPages = 1000;

// " 12 " gives 12. Empty, non-numeric, zero or negative text gives 0, which ends FetchScreenAll's
// loop.
int PositiveInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

// A piece like "12.5(text)" is cut to "12.5" before the column's unit decides its form: "%" goes
// through ShiftDecimalPoint with 2, "U" through SharesInWan, and any other unit is left as is.
QString CellOf(const TSeltionField& f, const QString& piece) {
    const qsizetype paren = piece.indexOf(QLatin1Char('('));
    const QString value = paren >= 0 ? piece.left(paren).trimmed() : piece;
    if (f.ValueUnt == QLatin1String("%"))
        return ShiftDecimalPoint(value, 2);
    if (f.ValueUnt == QLatin1String("U"))
        return SharesInWan(value);
    return value;
}
} // namespace

const char* const kNoticeCellText = "公告(点击查看公告)";

int ClampScreenPageSize(int size) {
    return std::clamp(size, 1, kScreenMaxPageSize);
}

// A page below 1 is sent as 1, and the page size is clamped, so 0 becomes 1 and 10000 becomes
// 6000.
QString ScreenQueryUrl(const QString& condition, int page, int pageSize) {
    return ScreenBase() + QStringLiteral("/Stock/JS.aspx?type=xgq&sty=xgq&token=") +
           Word("ScreenToken", "wqvbnkdyt") + QStringLiteral("&c=") + Encoded(condition, "[]()|,") +
           QStringLiteral("&p=") + QString::number(std::max(1, page)) + QStringLiteral("&jn=") +
           Word("ScreenName", "kWqTzRcn") + QStringLiteral("&ps=") +
           QString::number(ClampScreenPageSize(pageSize));
}

QString ScreenerPageUrl() {
    return ScreenBase() + QStringLiteral("/xuangu/");
}

QString FetchScreenerPage() {
    return GetUrlText(ScreenerPageUrl(), QStringLiteral("936"), QStringLiteral("选股器-板块列表"));
}

QString NoticesUrl(const QString& code) {
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    if (!sixDigits.match(code).hasMatch())
        return QString();
    return ScreenBase() + QStringLiteral("/notices/stock/") + code + QStringLiteral(".html");
}

// out is reset first, so a false return leaves an empty reply. Example: "var x={...};" keeps the
// text after the first "=", trimmed, with its trailing semicolons removed.
bool ParseScreenReply(QStringView text, TScreenReply& out) {
    out = TScreenReply();
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    QStringView json = text.mid(eq + 1).trimmed();
    while (json.endsWith(QLatin1Char(';')))
        json.chop(1);
    const QJsonDocument doc = ParseJsonReply(json);
    if (!doc.isObject())
        return false;
    const QJsonObject obj = doc.object();
    for (const QJsonValue& v : JsonMember(obj, u"Results").toArray())
        out.Results << JsonText(v);
    // A missing or blank counter reads as "0", the same as TScreenReply's defaults.
    const auto number = [&](QStringView name) {
        const QString t = JsonText(JsonMember(obj, name)).trimmed();
        return t.isEmpty() ? QStringLiteral("0") : t;
    };
    out.AtPage = number(u"AtPage");
    out.PageCount = number(u"PageCount");
    out.PageSize = number(u"PageSize");
    out.AllCount = number(u"AllCount");
    return true;
}

bool FetchScreenPage(const QString& condition, int page, int pageSize, TScreenReply& out, QString& error) {
    bool ok = false;
    QString text;
    DoGetUrl(ScreenQueryUrl(condition, page, pageSize), QStringLiteral("UTF8"), ok, text, error);
    if (!ok)
        return false;
    if (!ParseScreenReply(text, out)) {
        error = QStringLiteral("not a screening reply");
        return false;
    }
    return true;
}

// pageCount starts at 1, so page 1 is always requested, and it is reset from each reply. PageCount
// "3" gives pages 1 to 3, while "0" or unreadable text stops after page 1. A failure on a later
// page returns false with the earlier pages' rows still in results.
bool FetchScreenAll(const QString& condition, QStringList& results, QString& error) {
    results.clear();
    TScreenReply reply;
    int pageCount = 1;
    for (int page = 1; page <= pageCount; ++page) {
        if (!FetchScreenPage(condition, page, kScreenMaxPageSize, reply, error))
            return false;
        results << reply.Results;
        // A reply that claims endless pages still ends.
        pageCount = std::min(PositiveInt(reply.PageCount), kMaxPages);
        if (reply.Results.isEmpty())
            break;
    }
    return true;
}

// "x,600000,name" gives "600000". A string without a comma gives an empty code.
QString ScreenResultCode(const QString& result) {
    return result.section(QLatin1Char(','), 1, 1).trimmed();
}

// A fixed sn column shows sn and a unit "I" column shows the notice text; neither uses a piece.
// Every other column takes the next piece. With the columns sn, code and name, row 1 of
// "x,600000,ABC" gives "1", "600000", "ABC".
QStringList ScreenRowCells(const TSeltionFieldLst& list, const QString& result, int sn) {
    const QStringList pieces = result.split(QLatin1Char(','));
    QStringList cells;
    qsizetype next = 1; // the first piece is not shown
    for (const TSeltionField& f : list.Items()) {
        if (f.FieldCode == QLatin1String("sn") && f.IsFixed()) {
            cells << QString::number(sn);
        } else if (f.ValueUnt == QLatin1String("I")) {
            cells << QString::fromUtf8(kNoticeCellText);
        } else if (next < pieces.size()) {
            cells << CellOf(f, pieces[next++].trimmed());
        } else {
            cells << QString();
        }
    }
    return cells;
}
