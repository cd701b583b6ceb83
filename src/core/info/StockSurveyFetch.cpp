/*
 * Pairs each survey and related-stocks URL builder with one blocking UTF-8 fetch and the matching
 * parser. Each Fetch function builds the address from the target or the stock id, fetches it under
 * a fixed run-log tag, and passes the text straight to its parser, so a failed fetch reaches the
 * parser as its reply. The two sector lists share SectorsOf, which turns ParseBKList's
 * out-parameter into an optional.
 */
#include "core/info/StockSurveyFetch.h"

#include "core/net/WebFetch.h"

namespace {
// Every fetch here except the income one goes through this wrapper, which fixes the encoding and
// turns the tag literal into a QString.
QString Get(const QString& url, const char* tag) {
    return GetUrlText(url, QStringLiteral("UTF8"), QString::fromUtf8(tag));
}

// The list starts empty, so no rows from an earlier reply can survive; nullopt when ParseBKList
// refuses the reply.
std::optional<TDataLst> SectorsOf(const QString& reply) {
    TDataLst list;
    if (!ParseBKList(list, reply))
        return std::nullopt;
    return list;
}
} // namespace

std::optional<QString> FetchSurveyTitle(const TSurveyTarget& t, const QString& stockName) {
    return ParseSurveyTitle(Get(SurveySummaryUrl(t), "个股概况一句话概括公司"), stockName, t.Code);
}

std::optional<QList<TSurveyLabel>> FetchSurveyLabels(const TSurveyTarget& t) {
    // SymbolID, e.g. "600000.SS", is the member of data that the labels are read from.
    return ParseSurveyLabels(Get(SurveyLabelsUrl(t), "个股概况一标签识别"), t.SymbolID());
}

std::optional<TDataLst> FetchSurveyBKList(const TSurveyTarget& t) {
    return SectorsOf(Get(SurveyBKListUrl(t), "个股概况一所属板块"));
}

QList<TSurveyBasicItem> FetchSurveyBasic(const TSurveyTarget& t) {
    return ParseSurveyBasic(Get(SurveyBasicUrl(t), "个股概况一基本指标"));
}

std::optional<QList<TSurveyEvent>> FetchSurveyEvents(const TSurveyTarget& t) {
    return ParseSurveyEvents(Get(SurveyEventsUrl(t), "个股概况一大事提醒"));
}

std::optional<QList<TMapCol>> FetchSurveyIncome(const TSurveyTarget& t, int timeType, int valueType,
                                                const QString& tag) {
    return ParseIncomeMap(GetUrlText(SurveyIncomeUrl(t, timeType), QStringLiteral("UTF8"), tag), valueType);
}

std::optional<TDataLst> FetchLXOwnerBK(const QString& stockId) {
    return SectorsOf(Get(LXOwnerBKUrl(stockId), "个股相关联想-RefleshOwnerBK"));
}

std::optional<QList<TXGStock>> FetchLXRelated(const QString& stockId) {
    return ParseXGStocks(Get(LXRelatedUrl(stockId), "个股相关联想-RefleshXGStock"));
}
