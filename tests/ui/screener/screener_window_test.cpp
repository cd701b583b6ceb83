// The screener window, the sector picker and the pool dialog as real widgets
// on the offscreen platform, querying the simulated market.

#include "app/ScreenerWindows.h"
#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/net/Hosts.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/StockRec.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ParaCatalogue.h"
#include "core/screener/ScreenQuery.h"
#include "core/screener/StockPoolPara.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketSimServer.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/screener/BKSelecttion.h"
#include "ui/screener/ConditionStrip.h"
#include "ui/screener/ScreenResultModel.h"
#include "ui/screener/SelStockPool.h"
#include "ui/screener/StockSelection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Drives the stock screener window, its sector picker and the stock-pool dialog as real widgets
// under an offscreen Qt application. Each fixture test points network queries at a MarketSimServer
// started on a free port. The ScreenerWindow fixture builds the picker first and hands it to the
// window, so the window must go before the picker. Tests act through child widgets found by object
// name or text. They then check the condition string, the labels on the condition strip and the
// result model's rows together, pumping the event loop wherever a query answers asynchronously.
// Pool tests write the pool file inside a scoped data folder and read it back.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_screener"));

// Turns a UTF-8 literal into a QString, so the Chinese label, button and message texts compare
// correctly.
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// Fixture with one screener window per test; TearDown resets the widgets before the server and
// data folder, declared earlier, are destroyed.
class ScreenerWindow : public ::testing::Test {
protected:
    // Scoped data folder for the test, declared first so it outlives the server and the widgets.
    ScopedDataDir dir;
    MarketSimServer sim;
    std::unique_ptr<TFBKSelecttion> picker;
    std::unique_ptr<TFStockSelection> window;

    void SetUp() override {
        // Port 0 asks for any free port, so the base URL is only known after start and is set
        // before any widget is created.
        ASSERT_TRUE(sim.start(0));
        SetSimulatedBase(sim.baseUrl());
        // The window keeps a raw pointer to the picker, so the picker is made first and destroyed
        // last.
        picker = std::make_unique<TFBKSelecttion>(nullptr, false);
        window = std::make_unique<TFStockSelection>(picker.get());
        window->show();
    }
    void TearDown() override {
        // The window goes first because it holds the picker's pointer.
        window.reset();
        picker.reset();
    }
    // Looks a child widget up by object name; bound fields use the field code plus a suffix such
    // as _Start, _End or _Unt_End.
    template <class T> T* Find(const QString& name) { return window->findChild<T*>(name); }
    // Texts of the strip's labels in strip order, one label per active condition.
    QStringList LabelTexts() {
        QStringList texts;
        for (TMyLabel* l : window->Strip()->Labels())
            texts << l->text();
        return texts;
    }
    // Pumps events until the result model has any row; false means rows never came within the
    // wait, which tests treat as a failed query.
    bool WaitForRows() {
        return ProcessEventsUntil([&] { return window->ResultModel()->rowCount() > 0; });
    }
    // Replaces an edit's text through real key events rather than setText, so validators and
    // edit-driven signals run as for a user; an empty text just clears the edit.
    void Type(const QString& edit, const QString& text) {
        QLineEdit* e = Find<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
};

TEST_F(ScreenerWindow, BoundFieldsGiveLabelQueryAndMatchingRows) {
    // Before any condition no query has run, so the page label reads 0.
    EXPECT_EQ(window->CurPageLabel()->text(), QLatin1String("0"));
    // A lower bound alone gives a part coded 4 with the label 大于等于; adding the upper bound adds a
    // 5 part and the label becomes a range, e.g. 0.3 and 1 give [cz_gz01(4|0.3,5|1)].
    Type(QStringLiteral("cz_gz01_Start"), QStringLiteral("0.3"));
    EXPECT_EQ(LabelTexts(), QStringList{U8(" 每股收益(元)[大于等于0.3]")});
    EXPECT_EQ(window->Condition(), QLatin1String("[cz_gz01(4|0.3)]"));
    Type(QStringLiteral("cz_gz01_End"), QStringLiteral("1"));
    EXPECT_EQ(LabelTexts(), QStringList{U8(" 每股收益(元)[0.3 ~ 1]")});
    EXPECT_EQ(window->Condition(), QLatin1String("[cz_gz01(4|0.3,5|1)]"));
    // Rows arrive asynchronously from the simulated market, so the checks below wait first.
    ASSERT_TRUE(WaitForRows());
    TScreenResultModel* model = window->ResultModel();
    // The fixed columns plus one for this condition give four, the condition's column after the
    // fixed ones.
    EXPECT_EQ(model->columnCount(), 4);
    // The page size is 40 here, so a page holds at most 40 rows even when more match.
    EXPECT_LE(model->rowCount(), 40);
    for (int r = 0; r < model->rowCount(); ++r) {
        const double eps = model->Cell(r, QStringLiteral("cz_gz01")).toDouble();
        EXPECT_GE(eps, 0.3);
        EXPECT_LE(eps, 1.0);
    }
    EXPECT_EQ(window->CurPageLabel()->text(), QLatin1String("1"));
    // More than 40 matches means a second page exists, hence Next enabled and Prev disabled on
    // page 1.
    EXPECT_GT(window->TotalLabel()->text().toInt(), 40);
    EXPECT_TRUE(window->NextButton()->isEnabled());
    EXPECT_FALSE(window->PrevButton()->isEnabled());

    // The page shown is the page asked for.
    const QString firstCode = model->Cell(0, QStringLiteral("code"));
    // Next sends a new query; the page label only changes when its answer arrives, hence the wait.
    window->NextButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->CurPageLabel()->text() == QLatin1String("2"); }));
    EXPECT_NE(model->Cell(0, QStringLiteral("code")), firstCode);
    EXPECT_TRUE(window->PrevButton()->isEnabled());

    // Letters are refused; clearing both bounds removes the condition.
    QTest::keyClicks(Find<QLineEdit>(QStringLiteral("cz_gz01_End")), QStringLiteral("x"));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("cz_gz01_End"))->text(), QLatin1String("1"));
    // Each bound is cleared on its own; only with both empty does the condition go, and the total
    // then reads 0 rather than blank.
    Type(QStringLiteral("cz_gz01_Start"), QString());
    Type(QStringLiteral("cz_gz01_End"), QString());
    EXPECT_TRUE(LabelTexts().isEmpty());
    EXPECT_TRUE(window->Condition().isEmpty());
    EXPECT_EQ(window->TotalLabel()->text(), QLatin1String("0"));
}

// Each step adds to the conditions of the steps before it, so the table's order matters: each
// expected string holds all earlier parts in the order they were added.
TEST_F(ScreenerWindow, ChoicesFlagsAndRanges) {
    const struct {
        const char* what;
        std::function<void()> act;
        const char* condition;
        const char* label;
    } steps[] = {
        {"share choice",
         [&] { QTest::mouseClick(Find<TSelLabel>(QStringLiteral("gbzb01_01")), Qt::LeftButton); },
         "[gbzb01(5|5000w)]", " 总股本[小于等于5000w]"},
        {"day choice",
         [&] { QTest::mouseClick(Find<TSelLabel>(QStringLiteral("hqzb05_01")), Qt::LeftButton); },
         "[gbzb01(5|5000w)][hqzb05(1|3)]", " 近日创历史新高(天)[大于3]"},
        {"percent typed", [&] { Type(QStringLiteral("ylnl01_Start"), QStringLiteral("15")); },
         "[gbzb01(5|5000w)][hqzb05(1|3)][ylnl01(4|0.15)]", " 净资产收益率(%)[大于等于0.15]"},
        {"index box", [&] { Find<QCheckBox>(QStringLiteral("gfzs3"))->click(); },
         "[gbzb01(5|5000w)][hqzb05(1|3)][ylnl01(4|0.15)][gfzs3]", " 上证50指数成分股[是]"},
        {"market range", [&] { Find<QRadioButton>(QStringLiteral("gf_2"))->click(); },
         "[gbzb01(5|5000w)][hqzb05(1|3)][ylnl01(4|0.15)][gfzs3][gf2]", " 深A[深A]"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(window->Condition(), QLatin1String(s.condition)) << s.what;
        // The label is found by contains rather than position; the joined labels are printed on
        // failure.
        EXPECT_TRUE(LabelTexts().contains(U8(s.label))) << s.what << LabelTexts().join(u'|').toStdString();
    }
    // Choosing the preset share value fills the end-bound edit and its unit box, 5000 with the
    // unit 万 for the condition's 5000w.
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("gbzb01_End"))->text(), QLatin1String("5000"));
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("gbzb01_Unt_End"))->currentText(), U8("万"));
    // The market radios are exclusive: choosing gf_0 must take [gf2] out of the condition.
    Find<QRadioButton>(QStringLiteral("gf_0"))->click();
    EXPECT_FALSE(window->Condition().contains(QLatin1String("[gf2]")));

    // Removing a label from its own click handler: the label goes later, the condition and its controls now.
    TMyLabel* label = window->Strip()->Labels().first();
    // The delete zone is three pixels inside the label's right edge, vertically centred; the mouse
    // moves there before clicking, as a user's hover would.
    const QPoint deleteZone(label->width() - 3, label->height() / 2);
    QTest::mouseMove(label, deleteZone);
    QTest::mouseClick(label, Qt::LeftButton, {}, deleteZone);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window->Condition().contains(QLatin1String("gbzb01")); }));
    // Controls bound to the removed condition are reset, so a later query cannot pick up the old
    // 5000 or its unit.
    EXPECT_TRUE(Find<QLineEdit>(QStringLiteral("gbzb01_End"))->text().isEmpty());
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("gbzb01_Unt_End"))->currentIndex(), -1);
    // Clearing all conditions resets every bound control, checked here through the index box.
    window->findChild<QPushButton*>(U8("清空条件"))->click();
    EXPECT_TRUE(window->Condition().isEmpty());
    EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("gfzs3"))->isChecked());
}

TEST_F(ScreenerWindow, NoticesOpenForTheRowsCode) {
    QStringList opened;
    // Replaces the window's URL opener with a recorder, so clicking a notice cell opens nothing
    // and the URL can be checked.
    window->SetUrlOpener([&](const QString& url) { opened << url; });
    Find<QCheckBox>(QStringLiteral("ggxg01"))->click();
    ASSERT_TRUE(WaitForRows());
    TScreenResultModel* model = window->ResultModel();
    // With ggxg01 the only condition, its column comes right after the fixed ones, at index 3.
    ASSERT_EQ(model->FieldCode(3), QLatin1String("ggxg01"));
    EXPECT_EQ(model->Cell(0, QStringLiteral("ggxg01")), U8("公告(点击查看公告)"));
    QTableView* table = window->ResultTable();
    // Clicks the centre of the cell's rectangle in the viewport, where the table receives mouse
    // input.
    const QRect cell = table->visualRect(model->index(0, 3));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(opened.size(), 1);
    // The URL is the simulated base, /notices/stock/, the row's code and .html, e.g.
    // base/notices/stock/600000.html for code 600000.
    EXPECT_EQ(opened[0], sim.baseUrl() + QStringLiteral("/notices/stock/") +
                             model->Cell(0, QStringLiteral("code")) + QStringLiteral(".html"));
}

TEST_F(ScreenerWindow, PickerChoosesSectorsByItsRules) {
    TFBKSelecttion fetching; // fetches the screener page as it is made
    // The fetch completes through the event loop, so wait until the list is filled.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !fetching.List().Items().empty(); }));
    QStringList industries, concepts;
    // Tag entries are skipped; HY entries count as industries and every other type as a concept.
    for (const TBKSel& e : fetching.List().Items())
        if (!e.IsTag)
            (e.BKType == QLatin1String("HY") ? industries : concepts) << e.BKCode;
    ASSERT_GE(industries.size(), 2);
    ASSERT_GE(concepts.size(), 2);
    const auto selected = [&] {
        QStringList codes;
        for (const TBKSel& e : fetching.List().Items())
            if (e.Sel)
                codes << e.BKCode;
        return codes;
    };
    // Industries are exclusive: choosing a second unselects the first, so only industries[1]
    // stays.
    fetching.ToggleSector(industries[0]);
    fetching.ToggleSector(industries[1]);
    EXPECT_EQ(selected(), QStringList{industries[1]});
    // Concepts accumulate: two concepts plus one industry make three selected entries.
    fetching.ToggleSector(concepts[0]);
    fetching.ToggleSector(concepts[1]);
    EXPECT_EQ(selected().size(), 3);
    TSeltionFieldLst list;
    // ApplySelection writes one bracketed part per chosen sector under the range page, so counting
    // '[' counts sectors.
    fetching.ApplySelection(QLatin1String(kRangePageName), list);
    EXPECT_EQ(ConditionString(list).count(QLatin1Char('[')), 3);
    // The industry appears as its code in parentheses closing its part.
    EXPECT_TRUE(ConditionString(list).contains(QStringLiteral("(") + industries[1] + QStringLiteral(")]")));
    // Toggling a chosen concept again unselects it; applying into the same list replaces what it
    // held, leaving two parts, not five.
    fetching.ToggleSector(concepts[0]);
    fetching.ApplySelection(QLatin1String(kRangePageName), list);
    EXPECT_EQ(ConditionString(list).count(QLatin1Char('[')), 2);
}

TEST_F(ScreenerWindow, FailedQueryIsToldAndLeavesWhatItsConditionShowed) {
    // The error queue is made to accept reports and emptied first, so only this test's reports are
    // inspected; it is switched off again at the end.
    ErrorReportQueue::instance().setAccepting(true);
    ErrorReportQueue::instance().drain();
    TScreenResultModel* model = window->ResultModel();
    // Where-tag of the report a failed condition query logs; each pass requires it among the
    // drained reports.
    const QString tag = U8("股票池StockPoolFun-GetStocksFromCondition");
    // failed matches any failure notice; failedWithNothingToKeep matches only the exact text shown
    // when there were no earlier rows to keep.
    const auto failed = [&] { return window->NoticeLabel()->text().contains(U8("失败")); };
    const auto failedWithNothingToKeep = [&] { return window->NoticeLabel()->text() == U8("选股查询失败"); };
    // Garbage answers and error answers must behave alike, one pass each; SCOPED_TRACE prints the
    // fault's number on failure.
    for (const marketsim::Fault fault : {marketsim::Fault::Garbage, marketsim::Fault::Error}) {
        SCOPED_TRACE(int(fault));
        // Each pass starts from a working query for the gf_1 market range, so there are rows to
        // keep.
        Find<QRadioButton>(QStringLiteral("gf_1"))->click();
        ASSERT_TRUE(WaitForRows());
        const QString firstCode = model->Cell(0, QStringLiteral("code"));
        const QString total = window->TotalLabel()->text();
        const int rows = model->rowCount();

        // A page change that fails keeps the page shown, and says so.
        sim.faults().set({fault});
        window->NextButton()->click();
        ASSERT_TRUE(ProcessEventsUntil(failed));
        EXPECT_EQ(model->rowCount(), rows);
        EXPECT_EQ(model->Cell(0, QStringLiteral("code")), firstCode);
        EXPECT_EQ(window->TotalLabel()->text(), total);
        // The page label stays at 1 because it only advances on a successful answer.
        EXPECT_EQ(window->CurPageLabel()->text(), QLatin1String("1"));
        QStringList logged;
        for (const TErrMsg& m : ErrorReportQueue::instance().drain())
            logged << m.Where;
        EXPECT_TRUE(logged.contains(tag)) << logged.join(u'|').toStdString();

        // A new condition drops the old rows at once; when its query fails
        // the table has its columns, no rows, and no count of matches.
        Find<QCheckBox>(QStringLiteral("gfzs3"))->click();
        EXPECT_EQ(model->rowCount(), 0);
        // The fixed columns plus one each for gf1 and gfzs3 give five, gfzs3 last at index 4, so
        // the header is right with no data.
        EXPECT_EQ(model->columnCount(), 5);
        ASSERT_TRUE(ProcessEventsUntil(failedWithNothingToKeep));
        EXPECT_TRUE(window->TotalLabel()->text().isEmpty());
        EXPECT_EQ(model->FieldCode(4), QLatin1String("gfzs3"));
        // With no total there is no next page, so Next is disabled.
        EXPECT_FALSE(window->NextButton()->isEnabled());

        // With faults cleared, refreshing must recover the same condition and the notice must no
        // longer report a failure.
        sim.faults().set({});
        window->findChild<QPushButton*>(U8("刷新"))->click();
        ASSERT_TRUE(WaitForRows());
        EXPECT_FALSE(failed());
        window->findChild<QPushButton*>(U8("清空条件"))->click();
        // Clearing all conditions leaves no columns, no rows and a total of 0, unlike the failed
        // query's empty total.
        EXPECT_EQ(model->columnCount(), 0);
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(window->TotalLabel()->text(), QLatin1String("0"));
    }
    // Drains reports of the last pass so they do not reach later tests.
    ErrorReportQueue::instance().drain();
    ErrorReportQueue::instance().setAccepting(false);
}

TEST_F(ScreenerWindow, PageSizeChangeStaysOnAPageThatExists) {
    Find<QRadioButton>(QStringLiteral("gf_1"))->click();
    ASSERT_TRUE(WaitForRows());
    // The total must exceed three pages of 40 and stay under 6000, the largest size the edit
    // keeps, so every case below has something to check.
    const int total = window->TotalLabel()->text().toInt();
    ASSERT_GT(total, 3 * 40);
    ASSERT_LT(total, 6000);
    QLineEdit* size = Find<QLineEdit>(QStringLiteral("edtPageSize"));
    // Types a size and presses Return, then waits for a model reset, the sign that the re-query
    // answered; the spy is made before typing so it cannot miss the reset.
    const auto enter = [&](const QString& text) {
        QSignalSpy filled(window->ResultModel(), &QAbstractItemModel::modelReset);
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        QTest::keyClicks(size, text);
        QTest::keyClick(size, Qt::Key_Return);
        return ProcessEventsUntil([&] { return filled.count() > 0; });
    };
    // Sets size 40 and steps with Next or Prev until page 3, waiting for each label change; every
    // case starts there.
    const auto goToPage3 = [&] {
        ASSERT_TRUE(enter(QStringLiteral("40")));
        while (window->CurPageLabel()->text() != QLatin1String("3")) {
            const QString before = window->CurPageLabel()->text();
            (before.toInt() < 3 ? window->NextButton() : window->PrevButton())->click();
            ASSERT_TRUE(ProcessEventsUntil([&] { return window->CurPageLabel()->text() != before; }));
        }
    };
    // Half the total rounded up, e.g. 301 matches give 151, so only two pages exist and page 3 is
    // gone, leaving page 2.
    const QString half = QString::number((total + 1) / 2);
    // Each case is the size typed, the size the edit then shows and the page it lands on: 7000 is
    // capped at 6000, one page; 0 becomes 1 and page 3 still exists; an empty edit returns to 40
    // and stays on page 3.
    const struct {
        QString typed, kept, page;
    } cases[] = {
        {QStringLiteral("7000"), QStringLiteral("6000"), QStringLiteral("1")},
        {half, half, QStringLiteral("2")},
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")},
        {QString(), QStringLiteral("40"), QStringLiteral("3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        goToPage3();
        ASSERT_TRUE(enter(c.typed)) << "the edit queries again";
        // The page label may update after the reset, so wait for it.
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->CurPageLabel()->text() == c.page; }));
        EXPECT_EQ(size->text(), c.kept);
        EXPECT_GT(window->ResultModel()->rowCount(), 0);
        EXPECT_EQ(window->TotalLabel()->text().toInt(), total);
        // Next is enabled exactly when pages remain after the current one.
        EXPECT_EQ(window->NextButton()->isEnabled(),
                  c.page.toInt() < window->PageCountLabel()->text().toInt());
    }
}

TEST_F(ScreenerWindow, SectorRemovedFromTheStripIsNotChosenInThePicker) {
    // Loads the screener page straight into the picker, so its sector labels exist without waiting
    // for a fetch.
    picker->LoadPage(FetchScreenerPage());
    QString industry;
    // Takes the first non-tag industry.
    for (const TBKSel& e : picker->List().Items())
        if (!e.IsTag && e.BKType == QLatin1String("HY") && industry.isEmpty())
            industry = e.BKCode;
    ASSERT_FALSE(industry.isEmpty());
    // Background of a chosen sector label; checks compare the label's Window palette colour to it.
    const QColor chosen(0xFF, 0x80, 0x00);
    const auto label = [&] { return picker->findChild<TBKLabel*>(industry); };
    // The picker is modal: what happens inside it is queued before it opens.
    const auto pickIndustry = [&](bool* shownChosen) {
        // The timer fires inside the modal picker's event loop once the button below opened it;
        // the lambda records whether the label already looked chosen, clicks it and accepts.
        QTimer::singleShot(0, picker.get(), [&, shownChosen] {
            if (shownChosen)
                *shownChosen = label()->palette().color(QPalette::Window) == chosen;
            QTest::mouseClick(label(), Qt::LeftButton);
            picker->accept();
        });
        // The click opens the picker and returns only after the queued lambda has accepted it.
        Find<QPushButton>(U8("行业板块"))->click();
    };
    const struct {
        const char* how;
        std::function<void()> remove;
    } ways[] = {
        {"its label's X",
         [&] {
             // The stored field is copied out first, so the argument does not refer to the entry
             // DelContion removes.
             const TSeltionField item = *window->SelFieldLst().GetItem(industry);
             window->DelContion(item);
         }},
        {"清空条件", [&] { window->findChild<QPushButton*>(U8("清空条件"))->click(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        // The first pick chooses the industry, so there is something to remove.
        pickIndustry(nullptr);
        ASSERT_TRUE(window->Condition().contains(industry));
        w.remove();
        ASSERT_FALSE(window->Condition().contains(industry));
        // Starts true, so the expectation fails if the lambda never ran.
        bool shownChosen = true;
        pickIndustry(&shownChosen);
        EXPECT_FALSE(shownChosen);
        EXPECT_TRUE(window->Condition().contains(industry)) << "a click on an unchosen sector chooses it";
        EXPECT_EQ(label()->palette().color(QPalette::Window), chosen);
        // Conditions are reset between the two ways, so each starts from nothing.
        window->ClearConditions();
    }
}

TEST_F(ScreenerWindow, PoolViewerShowsTheSavedPoolsMembers) {
    TSeltionFieldLst list;
    // Only the pool at index 2 gets a condition, the 沪A range shown as [gf1]; LoadPool takes the
    // same index, so pool 1 is empty and refused.
    list.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    TStockPoolPara para;
    para.Condition[2] = SeltionFieldsToJson(list);
    ASSERT_TRUE(para.Save());
    // true opens the window as a pool viewer, which hides the paging control and the save-to-pool
    // button.
    TFStockSelection viewer(nullptr, true);
    EXPECT_TRUE(viewer.findChild<QWidget*>(QStringLiteral("pgctrlMain"))->isHidden());
    EXPECT_TRUE(viewer.findChild<QPushButton*>(U8("保存到股票池"))->isHidden());
    EXPECT_FALSE(viewer.LoadPool(1));
    EXPECT_TRUE(viewer.Condition().isEmpty());
    ASSERT_TRUE(viewer.LoadPool(2));
    EXPECT_EQ(viewer.Condition(), QLatin1String("[gf1]"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return viewer.ResultModel()->rowCount() > 0; }));
    // The 沪A range yields codes starting with 6 in the simulated market.
    EXPECT_TRUE(viewer.ResultModel()->Cell(0, QStringLiteral("code")).startsWith(QLatin1Char('6')));
}

TEST(SelStockPool, NamesSavesAndDeletesPools) {
    ScopedDataDir dir;
    QStringList messages;
    int rebuilds = 0;
    // Makes a dialog for a condition, collecting its messages and counting its rebuild requests.
    const auto dialog = [&](const QString& condition) {
        auto d = std::make_unique<TFSelStockPool>(condition);
        d->SetMessage([&](const QString& m) { messages << m; });
        d->SetRebuild([&] { ++rebuilds; });
        return d;
    };
    // Opened with no condition, as from the menu, there is nothing to save, so Save is hidden.
    auto fromMenu = dialog(QString());
    EXPECT_TRUE(fromMenu->SaveButton()->isHidden());
    fromMenu->PoolItem(1)->click();
    // An undefined pool is named 没定义 plus its 1-based number, so item 1 shows 没定义2 and index 0
    // shows 没定义1.
    EXPECT_EQ(fromMenu->NameEdit()->text(), U8("没定义2"));
    EXPECT_EQ(fromMenu->StateLabel()->text(), U8("没定义"));
    EXPECT_FALSE(fromMenu->ViewButton()->isEnabled());
    EXPECT_FALSE(fromMenu->DeleteButton()->isEnabled());

    TSeltionFieldLst list;
    list.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    auto saving = dialog(SeltionFieldsToJson(list));
    // Saving with no pool chosen only gives a message and writes nothing.
    saving->Save();
    EXPECT_EQ(messages, QStringList{U8("请选择三个股票池中的一个")});
    // Typing a name with no pool chosen also only gives a message.
    QTest::keyClicks(saving->NameEdit(), QStringLiteral("x"));
    EXPECT_EQ(messages.last(), U8("请选择一项股票池"));
    saving->PoolItem(0)->click();
    saving->NameEdit()->clear();
    QTest::keyClicks(saving->NameEdit(), QStringLiteral("Gao"));
    // Items read as number, colon and name, and follow each keystroke.
    EXPECT_EQ(saving->PoolItem(0)->text(), QLatin1String("1:Gao"));
    TStockPoolPara onDisk;
    onDisk.Load();
    EXPECT_NE(onDisk.PoolName[0], QLatin1String("Gao")) << "a keystroke writes nothing";
    // Return commits the typed name to the pool file; Load then reports Read for the parsed file.
    QTest::keyClick(saving->NameEdit(), Qt::Key_Return);
    ASSERT_EQ(onDisk.Load(), TPoolFileState::Read);
    EXPECT_EQ(onDisk.PoolName[0], QLatin1String("Gao"));
    // Saving writes the condition into pool 0 and asks once for a rebuild.
    saving->Save();
    EXPECT_TRUE(saving->Saved());
    EXPECT_EQ(rebuilds, 1);
    onDisk.Load();
    EXPECT_EQ(ConditionString(*onDisk.PoolList(0)), QLatin1String("[gf1]"));

    auto deleting = dialog(QString());
    deleting->PoolItem(0)->click();
    EXPECT_EQ(deleting->StateLabel()->text(), U8("已定义"));
    EXPECT_TRUE(deleting->DeleteButton()->isEnabled());
    // Deleting restores the default name, empties the condition and asks for a second rebuild.
    deleting->Delete();
    onDisk.Load();
    EXPECT_EQ(onDisk.PoolName[0], U8("没定义1"));
    EXPECT_TRUE(onDisk.Condition[0].isEmpty());
    EXPECT_EQ(rebuilds, 2);

    // A name typed and not yet written goes to the file when the dialog closes.
    auto closing = dialog(QString());
    closing->PoolItem(2)->click();
    closing->NameEdit()->clear();
    QTest::keyClicks(closing->NameEdit(), QStringLiteral("Zhu"));
    closing->reject();
    onDisk.Load();
    EXPECT_EQ(onDisk.PoolName[2], QLatin1String("Zhu"));

    // A file this program did not write is never rewritten by a keystroke.
    QFile file(TStockPoolPara::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    file.close();
    auto unreadable = dialog(QString());
    // A file that cannot be parsed shows in the state label.
    EXPECT_FALSE(unreadable->StateLabel()->text().isEmpty());
    unreadable->PoolItem(2)->click();
    QTest::keyClicks(unreadable->NameEdit(), QStringLiteral("abc"));
    // The file must still hold only its one original line after the keystrokes.
    EXPECT_EQ(FileLines(TStockPoolPara::FilePath()), QStringList{QStringLiteral("not json")});
}
} // namespace

namespace {
TEST(SelStockPool, OnlyAPoolThatReadsBackWithAConditionIsDefined) {
    ScopedDataDir dir;
    TSeltionFieldLst good;
    good.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    // The same JSON with the key gf1 renamed to gf9, which the pool checks reject.
    QString unknownKey = SeltionFieldsToJson(good);
    unknownKey.replace(QStringLiteral("\"gf1\""), QStringLiteral("\"gf9\""));
    // A pool counts as defined only when its condition parses, passes the checks and adds more
    // than the fixed columns; any stored text can still be deleted, only the empty one cannot.
    const struct {
        const char* what;
        QString condition;
        bool defined;
        bool deletable;
    } cases[] = {
        {"a condition", SeltionFieldsToJson(good), true, true},
        {"fails the checks", unknownKey, false, true},
        {"fixed columns only", SeltionFieldsToJson(TSeltionFieldLst()), false, true},
        {"nothing", QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStockPoolPara para;
        para.Condition[1] = c.condition;
        ASSERT_TRUE(para.Save());
        // The extra parentheses make this a variable declaration, not a function declaration.
        TFSelStockPool dialog((QString()));
        dialog.PoolItem(1)->click();
        EXPECT_EQ(dialog.StateLabel()->text(), c.defined ? U8("已定义") : U8("没定义"));
        EXPECT_EQ(dialog.ViewButton()->isEnabled(), c.defined);
        EXPECT_EQ(dialog.DeleteButton()->isEnabled(), c.deletable);
    }
}

TEST(PoolTagRebuild, RepaintComesOnceTheWatchListHasTheNewTags) {
    ScopedDataDir dir;
    ScopedSettings settings;
    // Pool use is switched on in the scoped settings before the rebuild starts.
    settings.Change([](TSettings& s) { s.UsePool = true; });
    MarketSimServer sim;
    ASSERT_TRUE(sim.start(0));
    SetSimulatedBase(sim.baseUrl());
    TSeltionFieldLst list;
    list.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    TStockPoolPara para;
    // The pool at index 1 holds the 沪A range, which includes sh600000.
    para.Condition[1] = SeltionFieldsToJson(list);
    ASSERT_TRUE(para.Save());
    // Empties the shared pool stock list, so a tag can only come from this rebuild.
    PoolStocks().Clear();
    auto rec = std::make_unique<TStockRec>();
    rec->SetStockID(QStringLiteral("sh600000"), TStoredThresholds{});
    // The watch list takes ownership; the raw pointer is kept to read the tag at repaint.
    TStockRec* shown = WatchList().Add(std::move(rec));
    QObject context;
    QString tagAtRepaint;
    // The callback records the tag as it stands when the repaint is asked for, so the watch list
    // must already be updated by then.
    StartPoolTagRebuild(&context, [&] { tagAtRepaint = shown->PoolsStock; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !tagAtRepaint.isEmpty(); }));
    // The tag expected for a stock in the pool at index 1 only.
    EXPECT_EQ(tagAtRepaint, QLatin1String("-Y-"));
    // Shared globals are cleaned, so later tests start without this stock.
    WatchList().DeleteByStockID(QStringLiteral("sh600000"));
    PoolStocks().Clear();
}
} // namespace
