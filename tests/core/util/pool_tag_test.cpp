/*
 * Checks the pool tag: IsExist gives one character per pool, Y where that pool holds the code and
 * - where not, so 600000 in pools 1 and 3 reads Y-Y.
 */
#include "core/pools/PoolStockList.h"

#include <gtest/gtest.h>

TEST(PoolTag, NoPoolsGivesDashes) {
    TPoolStockLst pools;
    EXPECT_EQ(pools.IsExist("600000"), "---");
}

TEST(PoolTag, MarksEachPoolThatHoldsTheCode) {
    TPoolStockLst pools;
    pools.AddField("1", "600000");
    pools.AddField("3", "600000");
    pools.AddField("2", "000001");
    EXPECT_EQ(pools.IsExist("600000"), "Y-Y");
    EXPECT_EQ(pools.IsExist("000001"), "-Y-");
    EXPECT_TRUE(pools.IsExistPool("2"));
    pools.Clear();
    EXPECT_FALSE(pools.IsExistPool("2"));
}
