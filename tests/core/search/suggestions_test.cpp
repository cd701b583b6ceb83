// The suggestion service: the address built from the user's text and the
// entries read from its answer.
#include "SearchTestSupport.h"

#include "core/pools/PoolStockList.h"
#include "core/search/SearchLines.h"
#include "core/search/Suggestions.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Spaces, "&", "#", "?", "/../", quotes and Chinese text must all stay inside q: three query
// items, path /s3/, no fragment, and q decodes back to exactly what was typed.
TEST(Suggestions, TheUsersTextStaysOneQueryValue) {
    const QString base = QStringLiteral("http://127.0.0.1:9");
    EXPECT_EQ(SuggestionUrl(base, QStringLiteral("600030")),
              QStringLiteral("http://127.0.0.1:9/s3/?v=2&q=600030&t=all"));
    for (const char* text : {"zx zq", "a&t=none&x=1", "中信", "a#b?c/../d", "'%\"+"}) {
        const QString typed = QString::fromUtf8(text);
        const QUrl url(SuggestionUrl(base, typed), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << text;
        EXPECT_EQ(url.path(), QStringLiteral("/s3/")) << text;
        EXPECT_FALSE(url.hasFragment()) << text;
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItems().size(), 3) << text;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), typed) << text;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("t")), QStringLiteral("all")) << text;
    }
    EXPECT_EQ(LocalTableUrl(base), QStringLiteral("http://127.0.0.1:9/www/js/StockJS.js"));
}

TEST(Suggestions, EntriesAreReadUpToTheFirstEmptyOne) {
    const QString answer = QStringLiteral("v_hint=\"sh~600030~\\u4e2d\\u4fe1\\u8bc1\\u5238~zxzq~GP-A^"
                                          "hk~00700~\\u817e\\u8baf\\u63a7\\u80a1~txkg~GP^"
                                          "us~baba.n~\\u963f\\u91cc~alby~GP^"
                                          "sz~000001~~payh~GP-A^"
                                          "sz~~\\u5e73\\u5b89~payh~GP-A^"
                                          "SZ~300750~A\\u5b81\\u5fb7\\U65f6\\u4ee3\\u4~ndsd~GP-A^^"
                                          "sh~600000~\\u6d66\\u53d1~pfyh~GP-A\";");
    const QList<TSuggestion> entries = ParseSuggestions(answer);
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0].Market, QStringLiteral("sh"));
    EXPECT_EQ(entries[0].Code, QStringLiteral("600030"));
    EXPECT_EQ(entries[0].Name, QStringLiteral("中信证券"));
    // An incomplete escape stays as it was.
    EXPECT_EQ(entries[5].Name, QStringLiteral("A宁德时代\\u4"));

    // Clears the pools so the lines carry no pool flags from other tests.
    PoolStocks().Clear();
    QStringList ids;
    for (const QString& line : SuggestionLines(entries))
        ids.append(StockIDOfLine(line));
    // Other markets and entries without code or name are not listed.
    EXPECT_EQ(ids, QStringList({"SH600030", "HK00700", "SZ300750"}));
}

TEST(Suggestions, TheLastEntryEndsAtTheClosingQuote) {
    const QList<TSuggestion> entries =
        ParseSuggestions(QStringLiteral("v_hint=\"sh~600030~\\u4e2d\\u4fe1\";\n"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Name, QStringLiteral("中信"));
    // The "N" reply yields no lines.
    EXPECT_TRUE(SuggestionLines(ParseSuggestions(QStringLiteral("v_hint=\"N\";"))).isEmpty());
}

} // namespace
