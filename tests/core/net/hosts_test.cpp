/*
 * Tests the host lookup from a config.ini written into a scoped data directory. A family's own key
 * in [Hosts] wins, matched without regard to case. Then comes Default, then the simulated base set
 * just before loading. An unusable base falls through the chain and is logged once. HostValue
 * reads other [Hosts] words, trimmed, and falls back to a default when a word is missing or empty.
 * load writes the file before calling LoadHosts, because the lookups read what that call loaded.
 */
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kSimulated = QStringLiteral("http://127.0.0.1:47001");

class HostsTest : public ::testing::Test {
protected:
    void load(const QByteArray& config) {
        QFile f(FDir.file("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(config);
        f.close();
        // The simulated base is passed with a trailing '/' but comes back without it, just as
        // "8443//" loses its slashes.
        SetSimulatedBase(kSimulated + QLatin1Char('/'));
        LoadHosts();
    }
    QString log() const {
        QFile f(FDir.file("log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScopedDataDir FDir;
};

TEST_F(HostsTest, FamilyKeyThenDefaultThenTheSimulatedMarket) {
    load("[Hosts]\n"
         "Default = http://127.0.0.1:9000/\n"
         "quote=https://qt.example.com:8443//\n"
         "Futures=file:///etc/passwd\n"
         "HongKong=push2.example.com\n"
         "List=\n"
         "[Other]\nTradeDetail=http://elsewhere.example.com\n");
    struct Case {
        const char* family;
        const char* base;
    };
    const Case cases[] = {{"Quote", "https://qt.example.com:8443"}, {"QUOTE", "https://qt.example.com:8443"},
                          {"Futures", "http://127.0.0.1:9000"},     {"HongKong", "http://127.0.0.1:9000"},
                          {"List", "http://127.0.0.1:9000"},        {"TradeDetail", "http://127.0.0.1:9000"}};
    for (const Case& c : cases)
        EXPECT_EQ(HostBase(QString::fromLatin1(c.family)), QString::fromLatin1(c.base)) << c.family;
    EXPECT_TRUE(HostsConfigured());

    // Default with ftp is unusable too, so Futures goes straight to the simulated base.
    load("[Hosts]\nQuote=https://qt.example.com\nDefault=ftp://127.0.0.1\n");
    EXPECT_EQ(HostBase("Quote"), QStringLiteral("https://qt.example.com"));
    EXPECT_EQ(HostBase("Futures"), kSimulated);

    load("[LastInfo]\nProxyType=0\n");
    EXPECT_EQ(HostBase("Quote"), kSimulated);
    // HostsConfigured is false without a [Hosts] section. It is also false when a configured base
    // is unusable.
    EXPECT_FALSE(HostsConfigured());
}

TEST_F(HostsTest, AnUnusableBaseIsLoggedOnce) {
    load("[Hosts]\nFutures=file:///etc/passwd\n");
    // Three lookups after one load must leave one log line that names the family.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HostBase("Futures"), kSimulated);
    const QString text = log();
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Futures"))) << text.toStdString();
    EXPECT_FALSE(HostsConfigured());
}

TEST_F(HostsTest, FixedQueryWordsFallBackToTheirDefaults) {
    // Spaces around a value are trimmed, "ut" matches "UT", and an empty value counts as missing.
    load("[Hosts]\nut= b2884a393a59ad64002292a3e90d46a5 \nHKToken=\n");
    EXPECT_EQ(HostValue("UT", "x"), QStringLiteral("b2884a393a59ad64002292a3e90d46a5"));
    EXPECT_EQ(HostValue("HKToken", "def"), QStringLiteral("def"));
    EXPECT_EQ(HostValue("cb", "jQuery1"), QStringLiteral("jQuery1"));
}

} // namespace
