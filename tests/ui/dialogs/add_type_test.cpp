// "板块编辑": blank names are refused, names that the grid cannot store or that
// already exist are refused with the grid's reason, and an accepted name is
// returned as typed.
#include "DialogTestSupport.h"

#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"
#include "ui/dialogs/AddType.h"
#include "ui/dialogs/SectorActions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TFAddType* AsAddType(QDialog* d) {
    auto* dialog = qobject_cast<TFAddType*>(d);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Types each text in turn and presses "确定" after each; then "取消" when the dialog is still open.
void TypeAndConfirm(const QStringList& texts) {
    WhenModal([texts](QDialog* d) {
        TFAddType* dialog = AsAddType(d);
        for (const QString& text : texts) {
            if (!dialog->isVisible())
                break;
            dialog->Edit1->setText(text);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        }
        if (dialog->isVisible())
            dialog->btnCancel->click();
    });
}

class AddTypeTest : public ::testing::Test {
protected:
    AddTypeTest() { FGrid.AddBK(QStringLiteral("我的板块"), true); }
    TFAddType::NameCheck NewNameCheck() {
        return [this](const QString& name) { return FGrid.CheckBKName(name); };
    }

    ScopedDataDir FDir;
    TStockList FQuotes;
    TStockGridModel FGrid{FQuotes};
    MsgCapture FMsgs;
};

TEST_F(AddTypeTest, ABlankNameIsRefusedAndSpacesAroundANameAreKept) {
    TypeAndConfirm({QStringLiteral("   "), QStringLiteral("  新板块 ")});
    EXPECT_EQ(InputBKName(nullptr, QString(), NewNameCheck()), QStringLiteral("  新板块 "));
    ASSERT_EQ(FMsgs.Msgs.size(), 1);
    EXPECT_EQ(FMsgs.Msgs[0], (TCapturedMsg{TDialogMsgKind::Info, QStringLiteral("请输入分类")}));
}

TEST_F(AddTypeTest, NamesTheGridCannotKeepAreRefusedWithItsReason) {
    const QString names[] = {QStringLiteral("a;b"), QStringLiteral("a,b"), QStringLiteral(" 我的板块 ")};
    for (const QString& name : names) {
        FMsgs.Msgs.clear();
        TypeAndConfirm({name});
        EXPECT_EQ(InputBKName(nullptr, QString(), NewNameCheck()), QString()) << name.toStdString();
        ASSERT_EQ(FMsgs.Msgs.size(), 1) << name.toStdString();
        EXPECT_EQ(FMsgs.Msgs[0].Text, FGrid.CheckBKName(name));
    }
}

TEST_F(AddTypeTest, RenamingMayKeepTheCurrentName) {
    TBK* current = FGrid.GetCurBK();
    TypeAndConfirm({QStringLiteral("我的板块")});
    const QString name = InputBKName(nullptr, current->BkName(),
                                     [&](const QString& n) { return FGrid.CheckBKName(n, current); });
    EXPECT_EQ(name, QStringLiteral("我的板块"));
    EXPECT_TRUE(FMsgs.Msgs.isEmpty());
}

TEST_F(AddTypeTest, TheStartTextIsShownAndCancelOrEscapeGiveNothing) {
    QString shown;
    WhenModal([&](QDialog* d) {
        shown = AsAddType(d)->Edit1->text();
        AsAddType(d)->btnCancel->click();
    });
    EXPECT_EQ(InputBKName(nullptr, QStringLiteral("自选"), NewNameCheck()), QString());
    EXPECT_EQ(shown, QStringLiteral("自选"));

    WhenModal([](QDialog* d) { QTest::keyClick(AsAddType(d)->Edit1, Qt::Key_Escape); });
    EXPECT_EQ(InputBKName(nullptr, QStringLiteral("自选"), NewNameCheck()), QString());

    WhenModal([](QDialog* d) {
        d->activateWindow();
        QTest::keyClick(AsAddType(d)->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(InputBKName(nullptr, QStringLiteral("自选"), NewNameCheck()), QStringLiteral("自选"));
}

} // namespace

namespace {

TEST_F(AddTypeTest, TheMenuActionsAddAndRenameThroughTheDialog) {
    TypeAndConfirm({QStringLiteral(" 短线 ")});
    ASSERT_TRUE(AddBKWithDialog(FGrid, nullptr));
    EXPECT_EQ(FGrid.GetCurBKName(), QStringLiteral("短线"));

    QString shown;
    WhenModal([&](QDialog* d) {
        shown = AsAddType(d)->Edit1->text();
        AsAddType(d)->Edit1->setText(QStringLiteral("长线"));
        AsAddType(d)->btnOK->click();
    });
    ASSERT_TRUE(EditBKWithDialog(FGrid, nullptr));
    EXPECT_EQ(shown, QStringLiteral("短线"));
    EXPECT_EQ(FGrid.GetBKsText(), QStringLiteral("我的板块;长线;"));

    TypeAndConfirm({}); // cancelled
    EXPECT_FALSE(AddBKWithDialog(FGrid, nullptr));
    EXPECT_EQ(FGrid.BKCount(), 2);
}

} // namespace
