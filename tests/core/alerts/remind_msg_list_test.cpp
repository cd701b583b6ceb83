/*
 * Tests TRemindMsgList, the list of reminder messages with a read flag on each message: adding,
 * marking read, deleting and the unread count. The fixture registers a change notification that
 * logs GetUnReadcount at each call. The tests can then check both when notifications fire and what
 * count each change left behind.
 */
#include "core/alerts/RemindMsg.h"

#include <gtest/gtest.h>

namespace {

// Only the id, a fixed name and the text are set. The message is otherwise default, which counts
// as unread.
TRemindMsg Alert(const char* id, const char* text) {
    TRemindMsg m;
    m.id = QLatin1String(id);
    m.Name = QStringLiteral("名称");
    m.Msg = QString::fromUtf8(text);
    return m;
}

class RemindMsgListTest : public ::testing::Test {
protected:
    RemindMsgListTest() {
        // The callback runs after each change, so each logged entry is the count after that
        // change.
        FList.SetOnItemChangeNotify([this] { FUnreadSeen.push_back(FList.GetUnReadcount()); });
    }
    TRemindMsgList FList;
    std::vector<int> FUnreadSeen; // unread count at each notification
};

TEST_F(RemindMsgListTest, ReadStateBelongsToEachMessage) {
    FList.Add(Alert("sh600000", "first"));
    FList.Add(Alert("sz000001", "other"));
    FList.Add(Alert("sh600000", "second"));
    FList.UpdateReadedAt(2);
    EXPECT_FALSE(FList.At(0).Readed);
    EXPECT_TRUE(FList.At(2).Readed);
    EXPECT_EQ(FList.GetUnReadcount(), 2);
    FList.UpdateReadedAt(0);
    FList.UpdateReadedAt(1);
    EXPECT_EQ(FList.GetUnReadcount(), 0);
    // The three adds log 1, 2 and 3, and each of the three marks lowers the count by one.
    EXPECT_EQ(FUnreadSeen, (std::vector<int>{1, 2, 3, 2, 1, 0}));
}

// Ids compare without case. Marking read and deleting by id act on the first match only, leaving
// the later duplicate.
TEST_F(RemindMsgListTest, OperationsByIdentifierActOnTheFirstMatchIgnoringCase) {
    FList.Add(Alert("sh600000", "first"));
    FList.Add(Alert("sh600000", "second"));
    ASSERT_NE(FList.FindByID(QStringLiteral("SH600000")), nullptr);
    EXPECT_EQ(FList.FindByID(QStringLiteral("SH600000"))->Msg, QStringLiteral("first"));
    EXPECT_EQ(FList.FindByID(QStringLiteral("sz000001")), nullptr);

    FList.UpdateReaded(QStringLiteral("SH600000"));
    EXPECT_TRUE(FList.At(0).Readed);
    EXPECT_FALSE(FList.At(1).Readed);
    FList.DeleteByid(QStringLiteral("Sh600000"));
    ASSERT_EQ(FList.Count(), 1);
    EXPECT_EQ(FList.At(0).Msg, QStringLiteral("second"));
}

// Operations that match nothing, including an index past the end, still fire the notification.
TEST_F(RemindMsgListTest, EveryOperationNotifiesEvenWhenNothingMatched) {
    FList.UpdateReaded(QStringLiteral("sh600000"));
    FList.DeleteByid(QStringLiteral("sh600000"));
    FList.UpdateReadedAt(5);
    EXPECT_EQ(FUnreadSeen.size(), 3u);

    FList.Add(Alert("sh600000", "a"));
    FList.Add(Alert("sh600001", "b"));
    FList.UpdateAllReaded();
    EXPECT_EQ(FUnreadSeen.back(), 0);
    FList.Add(Alert("sh600002", "c"));
    EXPECT_EQ(FUnreadSeen.back(), 1);
    FList.DeleteAll();
    EXPECT_EQ(FList.Count(), 0);
    EXPECT_EQ(FUnreadSeen.back(), 0);
}

} // namespace
