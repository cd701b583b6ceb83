/*
 * Checks the one- and two-minute fast-move reminders. AlertTest helpers add a stock, QuoteAtSlot
 * feeds prices into minute slots, and TakeReminds drains the reminders the checks queued. A
 * parameter table fixes the change bands and the kind text each band produces. The fixed tests
 * cover a minute without a price, the one-alert-per-minute rule, the settings that silence the
 * check, and the opening and closing times. The last test calls CheckUDMsg directly to show which
 * outputs it writes when the compared minute has no price.
 */
#include "AlertTestSupport.h"
#include "core/alerts/RemindChecks.h"

namespace {

// One row of the band table: the slot-41 price, the expected kind text (empty when no reminder is
// expected), the change text shown after it and the expected ChangeWay, 1 for a rise and -1 for a
// fall.
struct MoveCase {
    const char* price; // at slot 41, the price of slot 40 being 10.00
    const char16_t* kind;
    const char* change;
    int way;
};

class FastMoveTest : public AlertTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FastMoveTest, OneMinuteChangeNamesItsKind) {
    const MoveCase c = GetParam();
    TStockRec& rec = AddStock();
    QuoteAtSlot(rec, 40, QStringLiteral("10.00"));
    QuoteAtSlot(rec, 41, QLatin1String(c.price));
    const QList<TRemindMsg> reminds = TakeReminds();
    // An empty kind marks a price inside the band where nothing fires. Then the queue stays empty
    // and MsgTime keeps 0, showing the stock was never stamped with an alert slot.
    if (!*c.kind) {
        EXPECT_TRUE(reminds.isEmpty()) << c.price;
        EXPECT_EQ(rec.MsgTime, 0);
        return;
    }
    ASSERT_EQ(reminds.size(), 1) << c.price;
    const QString kind = QString::fromUtf16(c.kind);
    // The text is the name, a blank, the kind, then CRLF and two blanks before the change. For
    // example, 10.31 against 10.00 gives 3.1%. The trailing 1% line in the table shows that whole
    // percentages drop their decimals, as in 3%.
    EXPECT_EQ(reminds[0], (TRemindMsg{false, QStringLiteral("sh600000"), QStringLiteral("浦发银行"),
                                      QStringLiteral("浦发银行 ") + kind + QStringLiteral("\r\n  ") +
                                          QLatin1String(c.change),
                                      QStringLiteral("1"), c.way}));
    // MsgTime takes the slot of the reminder that fired.
    EXPECT_EQ(rec.MsgTime, 41);
}

// Bounds are strict: a change of exactly 2.0 % is not yet a move.
INSTANTIATE_TEST_SUITE_P(
    Table, FastMoveTest,
    ::testing::Values(MoveCase{"10.19", u"", "", 0}, MoveCase{"10.20", u"", "", 0},
                      MoveCase{"10.21", u"拉升", "2.1%", 1}, MoveCase{"10.30", u"拉升", "3%", 1},
                      MoveCase{"10.31", u"急升", "3.1%", 1}, MoveCase{"10.35", u"急升", "3.5%", 1},
                      MoveCase{"10.41", u"彪升", "4.1%", 1}, MoveCase{"9.81", u"", "", 0},
                      MoveCase{"9.80", u"", "", 0}, MoveCase{"9.79", u"下跌", "-2.1%", -1},
                      MoveCase{"9.65", u"加速下跌", "-3.5%", -1}, MoveCase{"9.59", u"爆跌", "-4.1%", -1}));

class MinuteChecksTest : public AlertTest {};

// Slot 40 has no price, so the one-minute comparison has no base. The two-minute comparison
// against slot 39 gives (10.25 - 10.00) / 10.00 = 2.5 %, past the 2 % bound.
TEST_F(MinuteChecksTest, TwoMinuteCheckCoversAMinuteWithoutPrice) {
    TStockRec& rec = AddStock();
    QuoteAtSlot(rec, 39, QStringLiteral("10.00"));
    QuoteAtSlot(rec, 41, QStringLiteral("10.25"));
    const QList<TRemindMsg> reminds = TakeReminds();
    ASSERT_EQ(reminds.size(), 1);
    EXPECT_EQ(reminds[0].Msg, QStringLiteral("浦发银行 拉升\r\n  2.5%"));
    EXPECT_EQ(rec.MsgTime, 41);
}

// Changes are price differences divided by the previous close of 10.00. That is why slot 43 reads
// 0.18 / 10 = 1.8 % against slot 42 but 0.22 / 10 = 2.2 % against slot 41.
TEST_F(MinuteChecksTest, AtMostOneAlertPerMinuteAndNoTwoMinuteCheckRightAfter) {
    TStockRec& rec = AddStock();
    QuoteAtSlot(rec, 40, QStringLiteral("10.00"));
    QuoteAtSlot(rec, 41, QStringLiteral("10.31"));
    ASSERT_EQ(TakeReminds().size(), 1);
    // Still rising within the same minute.
    QuoteAtSlot(rec, 41, QStringLiteral("10.45"));
    EXPECT_TRUE(TakeReminds().isEmpty());
    // Against slot 40 this would be 4.9 %, but the minute after an alert
    // skips the two-minute comparison.
    QuoteAtSlot(rec, 42, QStringLiteral("10.49"));
    EXPECT_TRUE(TakeReminds().isEmpty());
    // One minute later the two-minute comparison is back: 1.8 % against
    // slot 42, 2.2 % against slot 41.
    QuoteAtSlot(rec, 43, QStringLiteral("10.67"));
    const QList<TRemindMsg> reminds = TakeReminds();
    ASSERT_EQ(reminds.size(), 1);
    EXPECT_EQ(reminds[0].Msg, QStringLiteral("浦发银行 拉升\r\n  2.2%"));
    EXPECT_EQ(rec.MsgTime, 43);
}

// Each case changes one condition that keeps a 10.00 to 10.50 move, 5 %, silent. The settings and
// receiver are set anew in every case, since both outlive the loop body.
TEST_F(MinuteChecksTest, SilentCases) {
    struct Case {
        const char* what;
        int priorSlot;
        int slot;
        bool remindAll;
        bool receiver;
        const char* previousClose;
    } cases[] = {
        {"RemindAll off", 40, 41, false, true, "10.00"},
        {"no message box", 40, 41, true, false, "10.00"},
        {"no previous close", 40, 41, true, true, "-"},
        {"two minutes back is the opening slot", 1, 3, true, true, "10.00"},
    };
    for (const Case& c : cases) {
        FSettings.Change([&](TSettings& s) { s.RemindAll = c.remindAll; });
        TAlertQueue::instance().SetRemindReceiver(c.receiver);
        TStockRec& rec =
            AddStock(QStringLiteral("sz%1").arg(c.slot + c.priorSlot * 1000, 6, 10, QLatin1Char('0')));
        // "-" stands for a missing previous close, which the percentage needs as its base.
        rec.YesterdayLastPrice = QLatin1String(c.previousClose);
        QuoteAtSlot(rec, c.priorSlot, QStringLiteral("10.00"));
        QuoteAtSlot(rec, c.slot, QStringLiteral("10.50"));
        EXPECT_TRUE(TakeReminds().isEmpty()) << c.what;
        EXPECT_EQ(rec.MsgTime, 0) << c.what;
        // The stock is removed again so the next case starts from a list without it.
        FList.DeleteByStockID(rec.StockID());
    }
}

// Times in the opening slot or at and after 15:00 raise nothing, not even the UpTo threshold that
// 11.00 passes. TimePrice is filled so no minute comparison lacks a base price.
TEST_F(MinuteChecksTest, OpeningSlotAndAfterTheCloseRaiseNothingAtAll) {
    for (const char* time : {"09:25:00", "09:30:30", "15:00:00", "15:00:03"}) {
        TStockRec& rec = AddStock();
        rec.UpTo = 10.5;
        rec.TimePrice.fill(10.00);
        Quote(rec, QLatin1String(time), QStringLiteral("11.00"));
        EXPECT_TRUE(TakeReminds().isEmpty()) << time;
        EXPECT_EQ(rec.UpTo, 10.5) << time;
    }
}

// CheckUDMsg returns the message text and writes direction and change through its way and value
// references. With slot 40 empty it returns nothing and leaves both alone. With 10.4 there it
// writes way 1 and (10.5 - 10.4) / 10 = 1%, yet returns no text because 1% is under the bound.
TEST(CheckUDMsgTest, NoPriceInTheComparedMinuteLeavesTheOutputsAlone) {
    TStockRec rec;
    rec.YesterdayLastPrice = QStringLiteral("10");
    rec.CurrentPrice = QStringLiteral("10.5");
    int way = 7;
    QString value = QStringLiteral("untouched");
    EXPECT_TRUE(CheckUDMsg(rec, 41, -1, way, value).isEmpty());
    EXPECT_EQ(way, 7);
    EXPECT_EQ(value, QStringLiteral("untouched"));
    rec.TimePrice[40] = 10.4;
    EXPECT_TRUE(CheckUDMsg(rec, 41, -1, way, value).isEmpty());
    EXPECT_EQ(way, 1);
    EXPECT_EQ(value, QStringLiteral("1%"));
}

} // namespace
