// A movement type that is a number but no int (found by the overview
// fuzzer) is no known type: the movement still counts, as bearish.
#include "core/overview/OverviewRecords.h"
#include "core/overview/OverviewReplies.h"

#include <gtest/gtest.h>

TEST(OverviewCountTypes, ATypeOutsideTheRangeOfIntCountsAsAnUnknownType) {
    for (const char* type : {"8.2e66", "-1e300", "2147483648", "8201.5", "\"abc\""}) {
        SCOPED_TRACE(type);
        const QString reply = QStringLiteral(R"(cb({"data":{"allstock":[{"c":"600000","m":1,"n":"x","t":%1},)"
                                             R"({"c":"600000","m":1,"n":"x","t":8201}]}});)")
                                  .arg(QLatin1String(type));
        TDataLst rows;
        ASSERT_TRUE(ParseYDCount(reply, rows));
        ASSERT_EQ(rows.Count(), 1);
        const auto* rec = static_cast<const TYDCount*>(rows.At(0));
        EXPECT_EQ(rec->YDCount, 2);
        EXPECT_EQ(rec->LDCount, 1); // 8201 is bullish
        EXPECT_EQ(rec->LKCount, 1) << "the unreadable type counts as bearish";
    }
}
