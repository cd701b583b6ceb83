/*
 * Checks the URL builders for quotes, trade details, futures, Hong Kong quotes and index lists
 * against a simulated base address. The fixture reloads the host settings from a fresh data folder
 * and sets the simulated base before each test, then undoes it afterwards, so the base does not
 * reach other tests. Fixed paths are compared whole. URLs that carry call-dependent digits are
 * matched by regular expressions. The last tests show that caller-supplied parts are
 * percent-encoded, and that tokens, stamps and hosts written to config.ini take effect once
 * LoadHosts runs again.
 */
#include "core/net/Hosts.h"
#include "core/quote/Endpoints.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class EndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadHosts(); // the fresh data folder has no [Hosts]
        // Set after LoadHosts, so each expected URL below can be built by prefixing kBase.
        SetSimulatedBase(kBase);
    }
    void TearDown() override { SetSimulatedBase(QString()); }

    const QString kBase = QStringLiteral("http://127.0.0.1:8123");
    // A data folder that lives as long as the fixture; the last test writes its config.ini into
    // it.
    ScopedDataDir dir;
};

TEST_F(EndpointsTest, FixedPathsAndQueries) {
    // The comma list is passed through as given, trailing comma included.
    EXPECT_EQ(QuoteUrl(QStringLiteral("sh600000,sz000001,")), kBase + "/q=sh600000,sz000001,");
    // The code is lower-cased in the query. With no DetailStamp in [Hosts], the _ value is this
    // fixed default; the last test replaces it.
    EXPECT_EQ(TradeDetailUrl(QStringLiteral("SH600000")),
              kBase + "/ifzqgtimg/appstock/app/HsDealinfo/getMingxi?code=sh600000&_callback=jsonp55&_="
                      "0.0881979896643500");
    EXPECT_EQ(FuturesUrl(QStringLiteral("IF20121")),
              kBase + "/em_futures2010numericapplication/index.aspx?type=f&id=IF20121");
}

TEST_F(EndpointsTest, HongKongAndIndexQueriesInOrder) {
    // The callback digits and the trailing _ stamp vary from call to call, so only their digit
    // counts are checked. The token must be 32 lowercase hex digits.
    const QRegularExpression hk(
        QRegularExpression::escape(kBase) +
        R"(/EM_Finance2014NumericApplication/JS\.aspx\?cb=jQuery\.jQuery\d{16}_\d{13})"
        R"(&type=CT&cmd=007005,09988\d,&sty=FDPHKL2B&st=\(Code\)&token=[0-9a-f]{32}&_=\d{13})");
    const QString hkUrl = HKQuoteUrl(QStringLiteral("007005,099885,"));
    EXPECT_TRUE(hk.match(hkUrl).hasMatch()) << hkUrl.toStdString();

    // fs carries the group's codes unchanged, colons and dots included, and the fields list must
    // appear in exactly this order.
    const QRegularExpression index(
        QRegularExpression::escape(kBase) +
        R"(/api/qt/clist/get\?cb=jQuery\d{22}_\d{13}&pn=1&pz=21&po=1&np=1&ut=[0-9a-f]{32}&fltt=2&invt=2)"
        R"(&fs=i:100\.HSI,i:100\.N225&fields=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f12,f13,f14,f15,f16,f17,f18,f20,)"
        R"(f21,f23,f24,f25,f26,f22,f33,f11,f62,f128,f136,f115,f152,f124,f107&_=\d{13})");
    const QString indexUrl = IndexListUrl(QStringLiteral("21"), QStringLiteral("i:100.HSI,i:100.N225"));
    EXPECT_TRUE(index.match(indexUrl).hasMatch()) << indexUrl.toStdString();
}

// pz must be large enough for every code in the group. With tag "3" and four codes it rises to 4,
// while with one code it stays 3. All four cases fit taking the larger of the tag and the code
// count.
TEST_F(EndpointsTest, IndexPageCoversTheWholeGroup) {
    const struct {
        const char* tag;
        const char* codes;
        const char* pageSize;
    } cases[] = {
        {"21", "i:100.HSI,i:100.N225", "21"},
        {"6", "i:100.DJIA,i:100.SPX,i:100.NDX,i:100.TSX,i:100.BVSP,i:100.MXX", "6"},
        {"3", "i:100.AS51,i:100.AORD,i:100.NZ50,i:100.UDI", "4"},
        {"3", "i:100.AS51", "3"},
    };
    for (const auto& c : cases) {
        const QString url = IndexListUrl(QLatin1String(c.tag), QLatin1String(c.codes));
        // The surrounding '&' signs stop a short value such as "6" from matching inside a longer
        // one.
        EXPECT_TRUE(url.contains(QStringLiteral("&pz=%1&").arg(QLatin1String(c.pageSize))))
            << c.tag << " " << c.codes << ": " << url.toStdString();
    }
}

// Characters that would end a value or start a parameter, fragment or path are percent-encoded.
// The comma separators and dots stay as they are.
TEST_F(EndpointsTest, UserInfluencedPartsAreEncoded) {
    EXPECT_EQ(FuturesUrl(QStringLiteral("IF2012&x=1#y")),
              kBase + "/em_futures2010numericapplication/index.aspx?type=f&id=IF2012%26x%3D1%23y");
    EXPECT_EQ(QuoteUrl(QStringLiteral("sh600000/../a?b,")), kBase + "/q=sh600000%2F..%2Fa%3Fb,");
    EXPECT_TRUE(HKQuoteUrl(QStringLiteral("00 700&")).contains(QStringLiteral("&cmd=00%20700%26&")));
    // Even the tag that becomes pz is encoded, so it cannot smuggle in a second pz parameter.
    EXPECT_TRUE(IndexListUrl(QStringLiteral("21&pz=9"), QStringLiteral("i:1.A"))
                    .contains(QStringLiteral("&pz=21%26pz%3D9&")));
}

// The keys written below reach the URLs only after LoadHosts runs again; the load in SetUp found
// no [Hosts] section.
TEST_F(EndpointsTest, FixedWordsAndHostsFromConfig) {
    const QString config = dir.file(QStringLiteral("config.ini"));
    IniWriteString(config, QStringLiteral("Hosts"), QStringLiteral("HKToken"), QStringLiteral("0123abcd"));
    IniWriteString(config, QStringLiteral("Hosts"), QStringLiteral("DetailStamp"), QStringLiteral("0.5"));
    IniWriteString(config, QStringLiteral("Hosts"), QStringLiteral("Futures"),
                   QStringLiteral("http://127.0.0.2:9000"));
    LoadHosts();
    EXPECT_TRUE(HKQuoteUrl(QStringLiteral("007005,")).contains(QStringLiteral("&token=0123abcd&")));
    EXPECT_TRUE(TradeDetailUrl(QStringLiteral("sz000001")).endsWith(QStringLiteral("&_=0.5")));
    // Here the configured Futures host, not kBase, starts the URL.
    EXPECT_TRUE(
        FuturesUrl(QStringLiteral("IF20121")).startsWith(QStringLiteral("http://127.0.0.2:9000/em_")));
}

} // namespace
