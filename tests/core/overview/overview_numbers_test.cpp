// The overall view's figures when a reply sends numbers no market has: each
// reads as unreadable (a blank count, a 0 figure), never "1e+308" or "inf%".

#include "core/overview/OverviewReplies.h"
#include "core/overview/OverviewTexts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A text a window or a command would show for the value: no exponent, no
// infinity, no 300-digit number.
void ExpectShowable(const QString& text) {
    // Rejects exponent notation such as "1e+308" and the words inf and nan. The length limit
    // catches a huge value printed in plain digits.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[eE][+-]?\\d|inf|nan"))))
        << text.toStdString();
    EXPECT_LT(text.size(), 40) << text.toStdString();
}

TEST(OverviewNumbers, ImpossibleFiguresAreUnreadable) {
    // Each value lies outside any real market figure, given either as a raw JSON number or as a
    // string.
    for (const char* huge : {"1e308", "-1e308", "\"1e308\"", "\"inf\"", "\"NaN\"", "1e20"}) {
        SCOPED_TRACE(huge);
        const QString h = QString::fromUtf8(huge);
        TMarketMood mood;
        // The same value fills several fields while fall_count stays 12, showing the parser drops
        // only the impossible fields and keeps the rest.
        ASSERT_TRUE(ParseMarketIndicator(
            QStringLiteral("{\"data\":{\"market_temperature\":%1,\"rise_count\":%1,\"fall_count\":12,"
                           "\"limit_up_broken_count\":%1,\"limit_up_broken_ratio\":%1}}")
                .arg(h),
            mood));
        EXPECT_EQ(mood.Heat, 0);
        EXPECT_EQ(mood.BrokenRatio, 0);
        EXPECT_TRUE(mood.RiseCount.isEmpty());
        EXPECT_EQ(mood.FallCount, QStringLiteral("12"));
        ExpectShowable(HeatText(mood.Heat));
        ExpectShowable(BrokenText(mood));

        std::vector<TIndexRow> rows;
        ASSERT_TRUE(ParseIndexList(
            QStringLiteral("data({\"data\":{\"diff\":[{\"f14\":\"上证指数\",\"f12\":\"000001\",\"f13\":1,"
                           "\"f2\":%1,\"f3\":%1,\"f104\":%1,\"f105\":900,\"f106\":50}]}});")
                .arg(h),
            rows));
        ASSERT_EQ(rows.size(), 1u);
        // Value and Up turn blank and Change 0, while Down's 900 comes through unchanged.
        EXPECT_TRUE(rows[0].Value.isEmpty());
        EXPECT_EQ(rows[0].Change, 0);
        EXPECT_TRUE(rows[0].Up.isEmpty());
        EXPECT_EQ(rows[0].Down, QStringLiteral("900"));
        ExpectShowable(IndexChangeText(rows[0].Change));

        TNorthbound flows;
        // Only Shanghai gets the impossible amount; Shenzhen's -2345.5 must survive it.
        ASSERT_TRUE(ParseAmtWay(QStringLiteral("cb({\"data\":{\"hk2sh\":{\"dayNetAmtIn\":%1},"
                                               "\"hk2sz\":{\"dayNetAmtIn\":-2345.5}}});")
                                    .arg(h),
                                flows));
        EXPECT_EQ(flows.Shanghai, 0);
        EXPECT_EQ(flows.Shenzhen, -2345.5);
        ExpectShowable(AmtText(flows.Shanghai));

        TDataLst messages;
        // An impossible creation time still leaves the message in the list.
        ASSERT_TRUE(ParseBKYD(
            QStringLiteral("{\"Messages\":[{\"Id\":\"1\",\"Title\":\"t\",\"CreatedAt\":%1}]}").arg(h),
            messages));
        EXPECT_EQ(messages.Count(), 1);
    }
}

} // namespace
