// "处理": deleting a sector that has rows asks what happens to them; the
// answer reaches the grid through its ChooseMoveTarget hook.
#include "DialogTestSupport.h"

#include "core/AppGlobals.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "ui/ticker/DelBKOption.h"
#include "ui/ticker/DialogOpeners.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Casts the modal widget to the delete-option dialog, recording a non-fatal failure if it is
// another type.
TFDelBKOption* AsDelBKOption(QWidget* d) {
    auto* dialog = qobject_cast<TFDelBKOption*>(d);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

QStringList RowIds(const TBK* bk) {
    QStringList ids;
    for (const auto& row : bk->Rows())
        ids.append(row->StockID());
    return ids;
}

class DelBKOptionTest : public ::testing::Test {
protected:
    // Three sectors: 甲 holds two rows, 乙 one and 丙 none. The hook makes DelBK ask through this
    // dialog when a sector has rows.
    DelBKOptionTest() {
        for (const char* name : {"甲", "乙", "丙"})
            FGrid.AddBK(QString::fromUtf8(name), true);
        FGrid.AddSelfStock(QStringLiteral("sh600030"), FGrid.BK(0), false);
        FGrid.AddSelfStock(QStringLiteral("sz000001"), FGrid.BK(0), false);
        FGrid.AddSelfStock(QStringLiteral("sh600000"), FGrid.BK(1), false);
        FGrid.Hooks().ChooseMoveTarget = MoveTargetChooser([this] { return &FGrid; });
    }
    // Reads a LastInfo key from config.ini; the default (none) tells a missing key apart from an
    // empty one.
    QString Config(const char* key) const {
        return IniReadString(DataFile(QStringLiteral("config.ini")), QStringLiteral("LastInfo"),
                             QString::fromLatin1(key), QStringLiteral("(none)"));
    }

    ScopedDataDir FDir;
    TStockList FQuotes;
    TStockGridModel FGrid{FQuotes};
    MsgCapture FMsgs;
};

TEST_F(DelBKOptionTest, CancellingKeepsTheSectorAndItsRows) {
    TBK* first = FGrid.BK(0);
    WhenModal([](QWidget* d) { AsDelBKOption(d)->btnCancel->click(); });
    // Cancelling makes DelBK return false and leaves all three sectors.
    EXPECT_FALSE(FGrid.DelBK(first, true));
    ASSERT_EQ(FGrid.BKCount(), 3);
    EXPECT_EQ(RowIds(FGrid.BK(0)), QStringList({"sh600030", "sz000001"}));

    // Escape in the combo box cancels the same way.
    WhenModal([](QWidget* d) { QTest::keyClick(AsDelBKOption(d)->cbBKNames, Qt::Key_Escape); });
    EXPECT_FALSE(FGrid.DelBK(first, true));
    EXPECT_EQ(FGrid.BKCount(), 3);
}

TEST_F(DelBKOptionTest, MovingAsksForATargetAndOffersOnlyTheOtherSectors) {
    QStringList offered;
    WhenModal([&](QWidget* d) {
        TFDelBKOption* dialog = AsDelBKOption(d);
        for (int i = 0; i < dialog->cbBKNames->count(); ++i)
            offered.append(dialog->cbBKNames->itemText(i));
        dialog->rbMove->click();
        // This refusal is the single message FMsgs is expected to hold below.
        dialog->btnOK->click(); // no target yet: refused, still open
        // Index 0 is 乙, since the sector being deleted is not offered.
        dialog->cbBKNames->setCurrentIndex(0);
        dialog->btnOK->click();
    });
    EXPECT_TRUE(FGrid.DelBK(FGrid.BK(0), true));
    EXPECT_EQ(offered, QStringList({"乙", "丙"}));
    EXPECT_EQ(FMsgs.Texts(), QStringList({"请选择要转移到的板块"}));
    ASSERT_EQ(FGrid.BKCount(), 2);
    EXPECT_EQ(FGrid.BK(0)->BkName(), QStringLiteral("乙"));
    // The moved rows follow 乙's own row in their old order, and the move choice is stored as 1.
    EXPECT_EQ(RowIds(FGrid.BK(0)), QStringList({"sh600000", "sh600030", "sz000001"}));
    EXPECT_EQ(Config("DelBkOption"), QStringLiteral("1"));
}

TEST_F(DelBKOptionTest, DroppingDeletesTheRowsWithTheSector) {
    WhenModal([](QWidget* d) {
        AsDelBKOption(d)->rbDelete->click();
        AsDelBKOption(d)->btnOK->click();
    });
    EXPECT_TRUE(FGrid.DelBK(FGrid.BK(0), true));
    ASSERT_EQ(FGrid.BKCount(), 2);
    EXPECT_EQ(RowIds(FGrid.BK(0)), QStringList({"sh600000"}));
    // After 甲 is removed, index 1 is 丙, which was empty.
    EXPECT_EQ(RowIds(FGrid.BK(1)), QStringList());
}

TEST_F(DelBKOptionTest, AnEmptySectorGoesWithoutAsking) {
    // No WhenModal is queued: a sector without rows is deleted with no dialog.
    EXPECT_TRUE(FGrid.DelBK(FGrid.BK(2), true));
    EXPECT_EQ(FGrid.BKCount(), 2);
}

TEST_F(DelBKOptionTest, PositionAndChoiceAreRememberedInConfig) {
    // Per case: the saved left, top and choice, or nothing, then the position and radio states the
    // dialog opens with. With nothing saved it opens at 500,300 with delete chosen; a left of -5
    // comes up as 10 and a top of -1 as 10; choice 1 checks move and 7 checks neither.
    struct {
        const char* left;
        const char* top;
        const char* option;
        QPoint pos;
        bool moveChecked;
        bool deleteChecked;
    } const cases[] = {
        {nullptr, nullptr, nullptr, {500, 300}, false, true},
        {"-5", "40", "1", {10, 40}, true, false},
        {"120", "-1", "7", {120, 10}, false, false},
    };
    const QString file = DataFile(QStringLiteral("config.ini"));
    for (const auto& c : cases) {
        // Erasing the section each time keeps one case's saved values out of the next.
        IniEraseSection(file, QStringLiteral("LastInfo"));
        if (c.left) {
            IniWriteStrings(file, QStringLiteral("LastInfo"),
                            {{QStringLiteral("DelBkOption_Left"), QString::fromLatin1(c.left)},
                             {QStringLiteral("DelBkOption_Top"), QString::fromLatin1(c.top)},
                             {QStringLiteral("DelBkOption"), QString::fromLatin1(c.option)}});
        }
        QPoint pos;
        bool moveChecked = false;
        bool deleteChecked = false;
        WhenModal([&](QWidget* d) {
            pos = d->pos();
            moveChecked = AsDelBKOption(d)->rbMove->isChecked();
            deleteChecked = AsDelBKOption(d)->rbDelete->isChecked();
            // Moved before Cancel: the checks below show the position is saved even when the
            // dialog is cancelled.
            d->move(200, 210);
            AsDelBKOption(d)->btnCancel->click();
        });
        // Built directly with one target, so exec() shows it without going through DelBK.
        TFDelBKOption dialog;
        dialog.iBKs = QStringList({"乙"});
        dialog.exec();
        EXPECT_EQ(pos, c.pos) << c.left;
        EXPECT_EQ(moveChecked, c.moveChecked) << c.left;
        EXPECT_EQ(deleteChecked, c.deleteChecked) << c.left;
        EXPECT_FALSE(dialog.iResult);
        EXPECT_EQ(Config("DelBkOption_Left"), QStringLiteral("200"));
        EXPECT_EQ(Config("DelBkOption_Top"), QStringLiteral("210"));
    }
}

} // namespace
