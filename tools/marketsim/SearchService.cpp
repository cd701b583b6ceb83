/*
 * Builds the two search replies from the model's securities. StockListScript writes every A-share
 * and index into one script array and re-encodes it as GBK. SuggestReply trims the query, filters
 * securities through Suggestions and joins each hit with AppendSuggestion. Matching ignores case
 * and looks at the code, the name and the pinyin initials from PinyinInitials.
 */
#include "marketsim/SearchService.h"

#include "marketsim/PinyinInitials.h"
#include "marketsim/TextOut.h"

#include <QStringEncoder>
#include <vector>

namespace marketsim {

namespace {

// Suggestions truncates only after ordering, so exact code matches survive the cap before partial
// ones.
constexpr int kMaxSuggestions = 10;

// Futures and outside indexes never appear in suggestions; only these three kinds pass.
bool IsListed(const SimSecurity& s) {
    return s.kind == SecKind::AShare || s.kind == SecKind::Index || s.kind == SecKind::HongKong;
}

bool IsStar(const SimSecurity& s) {
    return s.kind == SecKind::AShare && s.code.startsWith(QLatin1String("688"));
}

// The F field of the stock list: "3" for indexes, "1" for the A-shares that list also carries.
const char* KindOf(const SimSecurity& s) {
    return s.kind == SecKind::Index ? "3" : "1";
}

// A-shares, and any kind not named here, fall to GP-A.
const char* TypeOf(const SimSecurity& s) {
    switch (s.kind) {
    case SecKind::Index:
        return "ZS";
    case SecKind::HongKong:
        return "GP";
    default:
        return "GP-A";
    }
}

// A fragment matches anywhere in the code, name or initials, so "zx" finds a stock whose initials
// are ZXZQ.
bool Matches(const SimSecurity& s, const QString& q) {
    return s.code.contains(q, Qt::CaseInsensitive) || s.name.contains(q, Qt::CaseInsensitive) ||
           PinyinInitials(s.name).contains(q, Qt::CaseInsensitive);
}

// Hits are split as they are found: a code equal to the query goes to exact, the rest to others,
// each keeping the model's order. For example, query 600000 puts that stock first even when other
// matches come earlier in the model.
std::vector<const SimSecurity*> Suggestions(const MarketModel& model, const QString& q) {
    std::vector<const SimSecurity*> exact;
    std::vector<const SimSecurity*> others;
    for (const SimSecurity& s : model.securities()) {
        if (!IsListed(s) || IsStar(s) || !Matches(s, q))
            continue;
        (s.code.compare(q, Qt::CaseInsensitive) == 0 ? exact : others).push_back(&s);
    }
    exact.insert(exact.end(), others.begin(), others.end());
    if (exact.size() > size_t(kMaxSuggestions))
        exact.resize(kMaxSuggestions);
    return exact;
}

void AppendEscapedName(std::string& out, const QString& name) {
    static const char kHex[] = "0123456789abcdef";
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != '~' && u != '^' && u != '"' && u != '\\') {
            out.push_back(char(u));
            continue;
        }
        out.append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(kHex[(u >> shift) & 15]);
    }
}

void AppendSuggestion(std::string& out, const SimSecurity& s) {
    // The market prefix is the id's first two letters, e.g. sh from sh600030, hk from hk00700.
    Append(out, s.id.left(2));
    out.push_back('~');
    Append(out, s.code);
    out.push_back('~');
    AppendEscapedName(out, s.name);
    out.push_back('~');
    Append(out, PinyinInitials(s.name).toLower());
    out.push_back('~');
    out.append(TypeOf(s));
}

} // namespace

QByteArray StockListScript(const MarketModel& model) {
    std::string utf8 = "var StockListJS=[";
    bool first = true;
    for (const SimSecurity& s : model.securities()) {
        // Hong Kong stocks stay out of this list although suggestions offer them, while 688 shares
        // stay in.
        if (s.kind != SecKind::AShare && s.kind != SecKind::Index)
            continue;
        if (!first)
            utf8.push_back(',');
        first = false;
        utf8.append("{\"F\":\"").append(KindOf(s)).append("\",\"C\":\"");
        AppendJsonEscaped(utf8, s.code.toUtf8());
        utf8.append("\",\"N\":\"");
        AppendJsonEscaped(utf8, s.nameUtf8);
        utf8.append("\",\"S\":\"");
        AppendJsonEscaped(utf8, PinyinInitials(s.name).toUtf8());
        utf8.append("\"}");
    }
    utf8.append("];");
    // Assembled as UTF-8 text, then decoded and re-encoded so the served script is GBK.
    QStringEncoder gbk("GBK");
    return gbk.encode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QByteArray SuggestReply(const MarketModel& model, const QString& query) {
    // An empty or all-blank query skips the search and answers "N".
    const QString q = query.trimmed();
    const std::vector<const SimSecurity*> found =
        q.isEmpty() ? std::vector<const SimSecurity*>() : Suggestions(model, q);
    if (found.empty())
        return QByteArrayLiteral("v_hint=\"N\";");
    std::string out = "v_hint=\"";
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0)
            out.push_back('^');
        AppendSuggestion(out, *found[i]);
    }
    out.append("\";");
    return ToBytes(out);
}

} // namespace marketsim
