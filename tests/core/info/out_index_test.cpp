// The outside-index catalogue as the pickers show it.

#include "core/info/OutIndex.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Each page is checked against one row of the table: caption, list name, item count and id prefix.
// The counts 16+23+6+9 sum to 54, so a set of ids reaching 54 also shows that no id repeats across
// pages.
TEST(OutIndexCatalogue, FourPagesOfFiftyFourIdsEachUnderItsGroupTag) {
    const QList<TOutIndexPage>& pages = OutIndexCatalogue();
    struct Case {
        const char* caption;
        const char* list;
        int items;
        const char* tag;
    } cases[] = {{"亚洲股市", "lsb21", 16, "21_"},
                 {"欧洲股市", "lsb23", 23, "23_"},
                 {"美洲股市", "lsb6", 6, "6_"},
                 {"其他指数", "lsb3", 9, "3_"}};
    ASSERT_EQ(pages.size(), 4);
    QSet<QString> ids;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i].Caption, QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(pages[i].ListName, QLatin1String(cases[i].list));
        EXPECT_EQ(pages[i].Items.size(), cases[i].items);
        for (const TOutIndexItem& item : pages[i].Items) {
            // An id must begin with its page's tag and then "i:". For the tag "6_" that prefix is
            // "6_i:".
            EXPECT_TRUE(item.Id.startsWith(QLatin1String(cases[i].tag) + QStringLiteral("i:")))
                << item.Id.toStdString();
            EXPECT_FALSE(item.Name.isEmpty());
            ids.insert(item.Id);
        }
    }
    EXPECT_EQ(ids.size(), 54);
    // Spot checks fix both the order of the pages and the order of items within the third page.
    EXPECT_EQ(pages[2].Items[0].Id, QStringLiteral("6_i:100.DJIA"));
    EXPECT_EQ(pages[2].Items[0].Name, QStringLiteral("道琼斯"));
    EXPECT_EQ(pages[2].Items[3].Name, QStringLiteral("加拿大S&P/TSX"));
}

// A stored item splits at the first '>' only, so "a>b>c" keeps "b>c" as its name. Text without any
// '>' gives an empty id and keeps the whole text as the name.
TEST(OutIndexCatalogue, AnItemSplitsAtItsFirstMark) {
    struct Case {
        const char* stored;
        const char* id;
        const char* name;
    } cases[] = {
        {"6_i:100.DJIA>道琼斯", "6_i:100.DJIA", "道琼斯"}, {"a>b>c", "a", "b>c"}, {"道琼斯", "", "道琼斯"}};
    for (const Case& c : cases) {
        const TOutIndexItem item = SplitOutIndexItem(QString::fromUtf8(c.stored));
        EXPECT_EQ(item.Id, QString::fromUtf8(c.id));
        EXPECT_EQ(item.Name, QString::fromUtf8(c.name));
    }
}

} // namespace
