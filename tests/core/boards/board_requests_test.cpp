// The board requests: addresses, page arithmetic and the stored choices.

#include "core/boards/AListPaging.h"
#include "core/boards/BoardEndpoints.h"
#include "core/boards/BoardSettings.h"
#include "core/net/Hosts.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Reads one fully decoded query parameter, so the checks compare values rather than their encoded
// form.
QString QueryValue(const QString& url, const char* key) {
    return QUrlQuery(QUrl(url)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// No raw blank may appear in the address. The fs parameter carries the code without its blanks,
// and the address still ends in an encoded blank. Characters that would start a new parameter or a
// fragment are percent-encoded inside fs.
TEST(BoardEndpoints, MembersAddressHasNoRawBlankAndEncodesTheSectorCode) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    const QString url = BKStocksUrl(QStringLiteral(" BK0477 "));
    EXPECT_FALSE(url.contains(QLatin1Char(' '))) << url.toStdString();
    EXPECT_TRUE(url.endsWith(QLatin1String("%20"))) << url.toStdString();
    EXPECT_TRUE(url.contains(QLatin1String("&fs=b:BK0477+f:!50&"))) << url.toStdString();
    const QString hostile = BKStocksUrl(QStringLiteral("BK1&fs=m:1 x#"));
    EXPECT_TRUE(hostile.contains(QLatin1String("fs=b:BK1%26fs%3Dm:1%20x%23+f:!50"))) << hostile.toStdString();
    EXPECT_TRUE(QUrl(url, QUrl::StrictMode).isValid());
}

// pn and pz carry the page and size and fid the sort field. po is 1 for rule 1 and for an empty
// rule, and 0 for rule -1. fs lists the same five market groups in each case.
TEST(BoardEndpoints, RankingAddressCarriesPageOrderAndSortField) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    struct Case {
        int page, size;
        const char *field, *rule, *po;
    } cases[] = {{1, 30, "f3", "1", "1"}, {7, 50, "f2", "-1", "0"}, {2, 5, "", "", "1"}};
    for (const Case& c : cases) {
        const QString url = AListUrl(c.page, c.size, QLatin1String(c.field), QLatin1String(c.rule));
        EXPECT_EQ(QueryValue(url, "pn"), QString::number(c.page));
        EXPECT_EQ(QueryValue(url, "pz"), QString::number(c.size));
        EXPECT_EQ(QueryValue(url, "po"), QLatin1String(c.po));
        EXPECT_EQ(QueryValue(url, "fid"), QLatin1String(c.field));
        EXPECT_TRUE(url.contains(QLatin1String("&fs=m:0+t:6,m:0+t:13,m:0+t:80,m:1+t:2,m:1+t:23&")));
    }
    // The sort field is encoded too, so it cannot add a parameter of its own.
    EXPECT_TRUE(AListUrl(1, 30, QStringLiteral("f3&x=1"), {}).contains(QLatin1String("fid=f3%26x%3D1&")));
}

// The kind follows C._BK in cmd, and the js parameter names the BKCache variable that ParseBKCache
// reads.
TEST(BoardEndpoints, SectorListAsksForOneKind) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    const QString url = BKListUrl(QStringLiteral("HY"));
    EXPECT_TRUE(url.startsWith(QLatin1String(
        "http://127.0.0.1:9/EM_Finance2014NumericApplication/JS.aspx?type=CT&cmd=C._BKHY&sty=FPGBKI")));
    EXPECT_TRUE(url.contains(QLatin1String("&js=var%20BKCache=[(x)]&token=")));
}

// Pages are clamped to 1 through ceil(total / size): 5000 / 30 gives 167 pages and 5000 / 50 gives
// 100. A total of 0 gives page 1, and a total of -1 only raises the page to at least 1.
TEST(AListPaging, PagesStayWithinTheReplyTotal) {
    struct Case {
        int page, total, size, expected;
    } cases[] = {
        {1, 5000, 30, 1},     {0, 5000, 30, 1}, {167, 5000, 30, 167}, {168, 5000, 30, 167},
        {500, 5000, 50, 100}, {3, 0, 30, 1},    {9, -1, 30, 9},       {-4, -1, 30, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampAListPage(c.page, c.total, c.size), c.expected) << c.page << " " << c.total;
}

// ScopedDataDir starts with no stored choices, so the defaults GN and 30 show first. HY and DY are
// kept, while any other text, even hy, reads as GN. Page sizes 5 through 50 are kept, and anything
// outside reads as 30.
TEST(BoardSettings, StoredKindAndPageSizeFollowTheirRules) {
    ScopedDataDir dir;
    EXPECT_EQ(ReadBKIndex(), QStringLiteral("GN"));
    const std::pair<const char*, const char*> kinds[] = {
        {"HY", "HY"}, {"DY", "DY"}, {"XX", "GN"}, {"hy", "GN"}};
    for (const auto& [stored, read] : kinds) {
        IniWriteString(ConfigIniFile(), QStringLiteral("LastInfo"), QStringLiteral("BKIndex"),
                       QLatin1String(stored));
        EXPECT_EQ(ReadBKIndex(), QLatin1String(read)) << stored;
    }
    EXPECT_EQ(ReadAPHRecords(), 30);
    const std::pair<int, int> sizes[] = {{4, 30}, {5, 5}, {50, 50}, {51, 30}, {-1, 30}};
    for (const auto& [stored, read] : sizes) {
        IniWriteInteger(ConfigIniFile(), QStringLiteral("LastInfo"), QStringLiteral("APHRecords"), stored);
        EXPECT_EQ(ReadAPHRecords(), read) << stored;
    }
}

} // namespace
