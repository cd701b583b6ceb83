// "板块编辑": blank names are refused, names that the grid cannot store or that
// already exist are refused with the grid's reason, and an accepted name is
// returned as typed.
#include "DialogTestSupport.h"

#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"
#include "ui/ticker/AddType.h"
#include "ui/ticker/DialogOpeners.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns null with a non-fatal failure when the modal widget is of another type; gtest's ASSERT
// macros cannot be used in a function that returns a value.
TFAddType* AsAddType(QWidget* d) {
    auto* dialog = qobject_cast<TFAddType*>(d);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Types each text in turn and presses "确定" after each; then "取消" when the dialog is still open.
void TypeAndConfirm(const QStringList& texts) {
    // The texts are captured by value because the action runs later, inside the dialog's exec().
    WhenModal([texts](QWidget* d) {
        TFAddType* dialog = AsAddType(d);
        for (const QString& text : texts) {
            // An accepted name closes the dialog, so the remaining texts are not typed.
            if (!dialog->isVisible())
                break;
            dialog->Edit1->setText(text);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        }
        // Cancelling any dialog still open lets InputBKName return even when every text was
        // refused.
        if (dialog->isVisible())
            dialog->btnCancel->click();
    });
}

class AddTypeTest : public ::testing::Test {
protected:
    // An existing sector, so the tests can try a duplicate name.
    AddTypeTest() { FGrid.AddBK(QStringLiteral("我的板块"), true); }
    TFAddType::NameCheck NewNameCheck() {
        // Whatever CheckBKName returns for a refused name is the message the dialog shows, as the
        // tests compare.
        return [this](const QString& name) { return FGrid.CheckBKName(name); };
    }

    ScopedDataDir FDir;
    TStockList FQuotes;
    TStockGridModel FGrid{FQuotes};
    MsgCapture FMsgs;
};

TEST_F(AddTypeTest, ABlankNameIsRefusedAndSpacesAroundANameAreKept) {
    TypeAndConfirm({QStringLiteral("   "), QStringLiteral("  新板块 ")});
    // The blank text gives one info message; the second text is returned with its spaces.
    EXPECT_EQ(InputBKName(QString(), NewNameCheck()), QStringLiteral("  新板块 "));
    ASSERT_EQ(FMsgs.Msgs.size(), 1);
    EXPECT_EQ(FMsgs.Msgs[0], (TCapturedMsg{TMsgBoxKind::Info, QStringLiteral("请输入分类")}));
}

TEST_F(AddTypeTest, NamesTheGridCannotKeepAreRefusedWithItsReason) {
    const QString names[] = {QStringLiteral("a;b"), QStringLiteral("a,b"), QStringLiteral(" 我的板块 ")};
    for (const QString& name : names) {
        // Cleared per name so each refusal is counted on its own.
        FMsgs.Msgs.clear();
        TypeAndConfirm({name});
        EXPECT_EQ(InputBKName(QString(), NewNameCheck()), QString()) << name.toStdString();
        ASSERT_EQ(FMsgs.Msgs.size(), 1) << name.toStdString();
        EXPECT_EQ(FMsgs.Msgs[0].Text, FGrid.CheckBKName(name));
    }
}

TEST_F(AddTypeTest, RenamingMayKeepTheCurrentName) {
    TBK* current = FGrid.GetCurBK();
    TypeAndConfirm({QStringLiteral("我的板块")});
    // Passing the current sector to CheckBKName lets that sector keep its own name.
    const QString name =
        InputBKName(current->BkName(), [&](const QString& n) { return FGrid.CheckBKName(n, current); });
    EXPECT_EQ(name, QStringLiteral("我的板块"));
    EXPECT_TRUE(FMsgs.Msgs.isEmpty());
}

TEST_F(AddTypeTest, TheStartTextIsShownAndCancelOrEscapeGiveNothing) {
    QString shown;
    WhenModal([&](QWidget* d) {
        shown = AsAddType(d)->Edit1->text();
        AsAddType(d)->btnCancel->click();
    });
    EXPECT_EQ(InputBKName(QStringLiteral("自选"), NewNameCheck()), QString());
    EXPECT_EQ(shown, QStringLiteral("自选"));

    WhenModal([](QWidget* d) { QTest::keyClick(AsAddType(d)->Edit1, Qt::Key_Escape); });
    EXPECT_EQ(InputBKName(QStringLiteral("自选"), NewNameCheck()), QString());

    WhenModal([](QWidget* d) {
        // Activating the window first makes the Return key reach the dialog's edit.
        d->activateWindow();
        QTest::keyClick(AsAddType(d)->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(InputBKName(QStringLiteral("自选"), NewNameCheck()), QStringLiteral("自选"));
}

} // namespace

namespace {

TEST_F(AddTypeTest, TheMainWindowsAskerChecksNewNamesAndRenames) {
    // Builds the asker from a grid getter, the same way the main window gets it.
    const auto ask = SectorNameAsker([this] { return &FGrid; });
    // A new sector may not take an existing name.
    TypeAndConfirm({QStringLiteral("我的板块"), QStringLiteral("短线")});
    // The duplicate is refused with the grid's reason, then 短线 is accepted and returned.
    EXPECT_EQ(ask(QString()), QStringLiteral("短线"));
    EXPECT_EQ(FMsgs.Texts(), QStringList({FGrid.CheckBKName(QStringLiteral("我的板块"))}));
    FMsgs.Msgs.clear();

    // Renaming the current sector shows its name and may keep it.
    QString shown;
    WhenModal([&](QWidget* d) {
        shown = AsAddType(d)->Edit1->text();
        AsAddType(d)->btnOK->click();
    });
    EXPECT_EQ(ask(FGrid.GetCurBKName()), QStringLiteral("我的板块"));
    EXPECT_EQ(shown, QStringLiteral("我的板块"));
    EXPECT_TRUE(FMsgs.Msgs.isEmpty());

    // With no grid the asker returns an empty name; no WhenModal is queued for this call.
    EXPECT_EQ(SectorNameAsker([] { return nullptr; })(QString()), QString());
}

} // namespace
