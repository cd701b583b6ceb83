/*
 * Tests the window that lists when a security first reached the rise or fall threshold. Each test
 * starts from a fixed state: the switch is off, the threshold is 0.05, the current date is fixed,
 * and one security has prices in time slots 1 to 5. The window is built over that stock list, and
 * the alert queue's pending first touches are taken before any test runs. Tests find the window's
 * widgets by object name, then check the in-memory settings and the config.ini in the scoped data
 * directory.
 */
#include "AlertsUiSupport.h"
#include "core/AppGlobals.h"
#include "core/alerts/AlertQueue.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "ui/alerts/Threshold.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class ThresholdWindowTest : public ::testing::Test {
protected:
    ThresholdWindowTest() {
        // The switch starts off and the value at 0.05, so the first test can check that the edit
        // box is disabled and shows the fraction as a percentage ("5").
        FSettings.Change([](TSettings& s) {
            s.FstToVlOn = false;
            s.FstToVlValue = 0.05;
        });
        SetCurDate(QStringLiteral("20240603"));
        // 10.00, 9.80, 10.10, 10.20, 10.40 in slots 1..5.
        TStockRec* rec = FStocks.FindOrAdd(QStringLiteral("sh600000"));
        rec->SetStockID(QStringLiteral("sh600000"));
        rec->StockName = QStringLiteral("浦发银行");
        rec->YesterdayLastPrice = QStringLiteral("10.00");
        rec->TopPrice = QStringLiteral("10.40");
        rec->LowPrice = QStringLiteral("9.80");
        const double prices[] = {10.00, 9.80, 10.10, 10.20, 10.40};
        for (int slot = 1; slot <= 5; ++slot)
            rec->TimePrice[size_t(slot)] = prices[slot - 1];
        // The window is created only after the settings, the date and the prices are in place,
        // because it reads them.
        FWindow = std::make_unique<TFThreshold>(FStocks);
        // Takes any first touches already in the alert queue, so they cannot show up in this
        // test's lists.
        TAlertQueue::instance().TakeFirstTouches();
    }
    // Looks a widget up by its object name, so the tests need no accessors on the window; it
    // returns null when no child has that name.
    template <class T> T* Child(const char* name) const {
        return FWindow->findChild<T*>(QLatin1String(name));
    }
    QString Config() const { return FDir.file(QStringLiteral("config.ini")); }
    // Collects the item texts in list order, so a whole list can be compared in one expectation.
    static QStringList Entries(const QListWidget* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FStocks;
    std::unique_ptr<TFThreshold> FWindow;
};

TEST_F(ThresholdWindowTest, TheSwitchTakesEffectInMemoryAndInTheFile) {
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("股票第一次到达阀值时间"));
    EXPECT_EQ(Child<QLineEdit>("edtValue")->text(), QStringLiteral("5"));
    EXPECT_FALSE(Child<QLineEdit>("edtValue")->isEnabled());
    // Each click on the switch is saved to memory and to the FstToVl section of config.ini at
    // once, without pressing Apply.
    Child<QCheckBox>("chkOn")->click();
    EXPECT_TRUE(Child<QLineEdit>("edtValue")->isEnabled());
    EXPECT_TRUE(Settings()->FstToVlOn);
    EXPECT_TRUE(IniReadBool(Config(), QStringLiteral("FstToVl"), QStringLiteral("FstToVlOn"), false));
    Child<QCheckBox>("chkOn")->click();
    EXPECT_FALSE(Settings()->FstToVlOn);
    EXPECT_FALSE(IniReadBool(Config(), QStringLiteral("FstToVl"), QStringLiteral("FstToVlOn"), true));
}

TEST_F(ThresholdWindowTest, ApplyingANewValueRescansAndListsTheFirstTouches) {
    Child<QCheckBox>("chkOn")->click();
    // The "stale" item must be gone after Apply, which shows that the rescan clears the list
    // before filling it again.
    FWindow->RiseList()->addItem(QStringLiteral("stale"));
    Child<QLineEdit>("edtValue")->setText(QStringLiteral("1.5"));
    Child<QPushButton>("btnApply")->click();

    // Percent typed in the box becomes a fraction: "1.5" is stored as 0.015, and the box shows
    // "1.5" again.
    EXPECT_EQ(Settings()->FstToVlValue, 0.015);
    EXPECT_EQ(IniReadFloat(Config(), QStringLiteral("FstToVl"), QStringLiteral("FstToVlValue"), 0), 0.015);
    EXPECT_EQ(Child<QLineEdit>("edtValue")->text(), QStringLiteral("1.5"));
    ASSERT_TRUE(
        WaitFor([&] { return FWindow->RiseList()->count() == 1 && FWindow->FallList()->count() == 1; }));
    EXPECT_EQ(Entries(FWindow->RiseList()), QStringList{QStringLiteral("浦发银行    09:32到达")});
    EXPECT_EQ(Entries(FWindow->FallList()), QStringList{QStringLiteral("浦发银行    09:31到达")});
}

TEST_F(ThresholdWindowTest, AValueThatIsNotANumberStandsForFivePercent) {
    // The value starts at 0.03, so a result of 0.05 must come from the fallback for text that is
    // not a number, not from the previous value.
    FSettings.Change([](TSettings& s) { s.FstToVlValue = 0.03; });
    Child<QLineEdit>("edtValue")->setText(QStringLiteral("abc"));
    Child<QPushButton>("btnApply")->click();
    EXPECT_EQ(Settings()->FstToVlValue, 0.05);
    EXPECT_EQ(Child<QLineEdit>("edtValue")->text(), QStringLiteral("5"));
}

TEST_F(ThresholdWindowTest, ANewDayEmptiesTheLists) {
    FWindow->AddNotice({1, QStringLiteral("sh600000"), QStringLiteral("浦发银行"), 5});
    FWindow->AddNotice({0, QStringLiteral("sz000001"), QStringLiteral("平安银行"), 122});
    EXPECT_EQ(Entries(FWindow->RiseList()), QStringList{QStringLiteral("浦发银行    09:34到达")});
    EXPECT_EQ(Entries(FWindow->FallList()), QStringList{QStringLiteral("平安银行    13:00到达")});
    // After the date changes, the next notice empties both lists, even the rise list that got
    // nothing new.
    SetCurDate(QStringLiteral("20240604"));
    FWindow->AddNotice({0, QStringLiteral("sz000001"), QStringLiteral("平安银行"), 2});
    EXPECT_EQ(FWindow->RiseList()->count(), 0);
    EXPECT_EQ(Entries(FWindow->FallList()), QStringList{QStringLiteral("平安银行    09:31到达")});
}

} // namespace
