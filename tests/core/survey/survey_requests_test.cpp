// The survey's and the related-stocks window's addresses.

#include "core/info/StockSurveyEndpoints.h"
#include "core/net/Hosts.h"
#include "support/TestSupport.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Decodes the value fully, so percent-escapes come back as the characters they encode before
// comparison.
QString QueryValue(const QString& url, const char* key) {
    return QUrlQuery(QUrl(url)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// "SZ" in capitals gives the same forms as "sz". An hk id gets no market suffix or prefix in the
// symbol and secid, and its income code takes the sz prefix.
TEST(SurveyEndpoints, EachMarketFormsItsAddresses) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    struct Case {
        const char *id, *symbol, *secid, *cmd, *fc, *code;
    } cases[] = {
        {"sh600000", "600000.SS", "1.600000", "6000001", "60000001", "sh600000"},
        {"SZ000001", "000001.SZ", "0.000001", "0000012", "00000102", "sz000001"},
        {"hk00700", "00700.", "0.00700.", "00700", "00700.02", "sz00700"},
    };
    for (const Case& c : cases) {
        const TSurveyTarget t = SurveyTargetOf(QLatin1String(c.id));
        EXPECT_EQ(QueryValue(SurveySummaryUrl(t), "symbol"), QLatin1String(c.symbol)) << c.id;
        EXPECT_EQ(QueryValue(SurveyLabelsUrl(t), "symbols"), QLatin1String(c.symbol));
        EXPECT_EQ(QueryValue(SurveyBKListUrl(t), "secid"), QLatin1String(c.secid));
        EXPECT_EQ(QueryValue(SurveyBasicUrl(t), "cmd"), QLatin1String(c.cmd));
        EXPECT_EQ(QueryValue(SurveyBasicUrl(t), "sty"), QStringLiteral("FDCCD"));
        EXPECT_EQ(QueryValue(SurveyEventsUrl(t), "fc"), QLatin1String(c.fc));
        EXPECT_EQ(QueryValue(SurveyIncomeUrl(t, 2), "code"), QLatin1String(c.code));
        EXPECT_EQ(QueryValue(SurveyIncomeUrl(t, 1), "type"), QStringLiteral("1"));
    }
}

// Both lists ask with the same secid and differ only in spt, 3 for the owner sectors and 4 for
// related stocks.
TEST(RelatedEndpoints, BothListsAskForTheSameSecurityWithoutRawBlanks) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    for (auto [id, secid] : {std::pair{"sh600000", "1.600000"}, std::pair{"sz000001", "0.000001"}}) {
        const QString owner = LXOwnerBKUrl(QLatin1String(id));
        const QString related = LXRelatedUrl(QLatin1String(id));
        EXPECT_EQ(QueryValue(owner, "secid"), QLatin1String(secid));
        EXPECT_EQ(QueryValue(related, "secid"), QLatin1String(secid));
        EXPECT_EQ(QueryValue(owner, "spt"), QStringLiteral("3"));
        EXPECT_EQ(QueryValue(related, "spt"), QStringLiteral("4"));
        // The address has no literal blanks and passes QUrl's strict parsing.
        EXPECT_FALSE(owner.contains(QLatin1Char(' '))) << owner.toStdString();
        EXPECT_TRUE(QUrl(owner, QUrl::StrictMode).isValid());
    }
    // An id carrying '&' and '=' is percent-encoded inside secid, so it cannot add query items of
    // its own.
    EXPECT_TRUE(LXOwnerBKUrl(QStringLiteral("sh60&x=1")).contains(QLatin1String("secid=1.60%26x%3D1")));
}

} // namespace
