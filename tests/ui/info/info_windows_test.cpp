// The new-listings and outside-index pickers as real widgets on the
// offscreen platform: against the simulated market, against loopback
// services that answer slowly, and adding to a real grid model.

#include "app/InfoWindows.h"
#include "core/grid/GridSector.h"
#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/info/NewStock.h"
#include "ui/info/OutIndex.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// This static initializer registers the offscreen application environment while the test binary
// loads, before any test runs. gtest takes ownership of the pointer.
const bool kAppEnvironment = [] {
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_info"));
    return true;
}();

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList SectorIds(const TBK* bk) {
    QStringList ids;
    // A null sector yields an empty list, so a lookup of a missing sector compares as no ids.
    if (bk)
        for (const auto& row : bk->Rows())
            ids << row->StockID();
    return ids;
}

void DoubleClickRow(QListWidget* list, int row) {
    // The current row is set first, then the item's centre is double-clicked in viewport
    // coordinates, where the list takes mouse events.
    list->setCurrentRow(row);
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

class InfoWindowsTest : public ::testing::Test {
protected:
    ScopedDataDir FDir;
    TStockList FQuotes;
    TStockGridModel FModel{FQuotes};
    // FModel is declared before FAdd, so the model exists before the callback that returns it is
    // built.
    std::function<void(const QString&)> FAdd = AddToCurrentSector([this] { return &FModel; });
};

TEST_F(InfoWindowsTest, DowJonesGoesToTheCurrentSectorAndNowhereWithoutOne) {
    TFOutIndex window(FAdd);
    window.show();
    ASSERT_EQ(window.PageControl1->currentIndex(), 0);
    QListWidget* americas = window.findChild<QListWidget*>(QStringLiteral("lsb6"));
    ASSERT_NE(americas, nullptr);
    ASSERT_EQ(americas->item(0)->text(), QStringLiteral("道琼斯"));

    DoubleClickRow(americas, 0);
    // With no current sector and no user sector to fall back to, a pick adds nothing.
    EXPECT_EQ(FModel.BKCount(), 0) << "no current sector and no 我的板块: nothing is added";

    TBK* sector = FModel.AddBK(QStringLiteral("指数"), false);
    ASSERT_EQ(FModel.GetCurBK(), sector);
    DoubleClickRow(americas, 0);
    EXPECT_EQ(SectorIds(sector), QStringList{QStringLiteral("6_i:100.DJIA")});

    // "添加" takes the list of the page on top.
    window.PageControl1->setCurrentIndex(3);
    window.ListBoxes[3]->setCurrentRow(3);
    window.Button1->click();
    window.PageControl1->setCurrentIndex(0);
    window.ListBoxes[0]->clearSelection();
    // With the selection cleared on page 0, this click leaves the sector unchanged. Only the UDI
    // line from page 3 is new.
    window.Button1->click();
    EXPECT_EQ(SectorIds(sector),
              (QStringList{QStringLiteral("6_i:100.DJIA"), QStringLiteral("3_i:100.UDI")}));
}

// Every window that adds a picked security shares this rule; the outside
// index picker needs no network, so it stands for them all.
TEST_F(InfoWindowsTest, APickWhileAFixedSectorIsCurrentGoesToAUserSectorAndSaysWhere) {
    const struct {
        QStringList sectors; // made in order; the last is current
        const char* target;
        const char* hint;
    } cases[] = {
        {{QStringLiteral("自选"), QStringLiteral("指数")}, "指数", ""},
        {{QStringLiteral("自选"), QStringLiteral("指数"), QStringLiteral("昨日涨停")},
         "指数",
         "“昨日涨停”每天自动刷新，已加入“指数”"},
        {{QStringLiteral("昨日连板")}, "我的板块", "“昨日连板”每天自动刷新，已加入“我的板块”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sectors.join(QLatin1Char(',')).toStdString());
        TStockList quotes;
        TStockGridModel model{quotes};
        for (const QString& name : c.sectors)
            ASSERT_NE(model.AddBK(name, false), nullptr);
        const QString fixed = model.GetCurBKName();
        // The tooltip is hidden before each case so the previous case's hint cannot satisfy this
        // one's check.
        QToolTip::hideText();
        TFOutIndex window(AddToCurrentSector([&model] { return &model; }));
        window.show();
        // "添加" takes the current line of the page on top: 道琼斯 of the Americas.
        QListWidget* americas = window.findChild<QListWidget*>(QStringLiteral("lsb6"));
        window.PageControl1->setCurrentWidget(americas);
        americas->setCurrentRow(0);
        window.Button1->click();
        EXPECT_EQ(SectorIds(model.GetBk(QString::fromUtf8(c.target))),
                  QStringList{QStringLiteral("6_i:100.DJIA")});
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.hint));
        // The fixed sector is checked for emptiness only when a hint is expected, i.e. when a
        // fixed sector was current.
        if (*c.hint) {
            EXPECT_TRUE(SectorIds(model.GetBk(fixed)).isEmpty()) << "the fixed sector takes nothing by hand";
        }
    }
}

TEST_F(InfoWindowsTest, BothWindowsStartHiddenHideOnEscAndComeBackWhereTheyWereLeft) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TFBas>()> make;
    } cases[] = {
        {"FNewStock", [this] { return std::make_unique<TFNewStock>(FAdd); }},
        {"FOutIndex", [this] { return std::make_unique<TFOutIndex>(FAdd); }},
    };
    // Every request either window makes goes to a local address, so showing them reaches no
    // outside service.
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    for (const Case& c : cases) {
        {
            // The window is destroyed at the end of this block, and the saved position is read
            // only after it is gone.
            std::unique_ptr<TFBas> window = c.make();
            EXPECT_FALSE(window->isVisible()) << c.name;
            window->show();
            window->move(140, 90);
            QTest::keyClick(window.get(), Qt::Key_Escape);
            EXPECT_FALSE(window->isVisible()) << c.name;
        }
        EXPECT_EQ(IniReadInteger(ConfigIniFile(), "LastInfo", QString::fromLatin1(c.name) + "_Left", 0), 140);
        std::unique_ptr<TFBas> again = c.make();
        EXPECT_EQ(again->pos(), QPoint(140, 90)) << c.name;
    }
}

TEST_F(InfoWindowsTest, NewListingsAgainstTheSimulatedMarket) {
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    TFNewStock window(FAdd);
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
    window.show();
    // The combo stays at -1 until the window is first shown, and only then is the first period
    // picked.
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0) << "the first show picks the last month";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.Loading(); }));
    const QStringList month = Lines(window.ListBox1);
    ASSERT_FALSE(month.isEmpty());
    const QString cutoff = QDate::currentDate().addMonths(-1).toString(Qt::ISODate);
    for (const QString& line : month) {
        EXPECT_EQ(line.size(), 31);
        // ISO dates sort as strings, so comparing the first ten characters with the cutoff checks
        // the listing date.
        EXPECT_GE(line.left(10), cutoff);
    }

    window.ComboBox1->setCurrentIndex(7);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.Loading(); }));
    const QStringList twoYears = Lines(window.ListBox1);
    EXPECT_GT(twoYears.size(), 100);
    EXPECT_GT(window.Page(), 2);
    QStringList newestFirst = twoYears;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    // The rows are checked newest first by comparing the first 50 lines with a descending sort of
    // all lines.
    EXPECT_EQ(twoYears.mid(0, 50), newestFirst.mid(0, 50));
    EXPECT_EQ(twoYears.toList().removeDuplicates(), 0);

    TBK* sector = FModel.AddBK(QStringLiteral("新股"), false);
    window.ListBox1->setCurrentRow(2);
    window.btnAdd->click();
    const QString id = window.ListBox1->item(2)->data(Qt::UserRole).toString();
    EXPECT_EQ(SectorIds(sector), QStringList{id});
    // Characters 12 to 19 of a line hold the id that the list item also keeps in its UserRole
    // data.
    EXPECT_EQ(twoYears[2].mid(12, 8), id);
    EXPECT_NE(server.model().find(id.toLower()), nullptr);
}

// A listings service whose pages each take a while, with today's date on
// every row, so a chain goes on until the page bound. The codes it answers
// with switch from 600xxx to 000xxx when the test says so; a page asked
// before the switch still answers with the old codes.
class SlowListings {
public:
    SlowListings() {
        FServer.server().Get("/cfidata.aspx", [this](const httplib::Request& req, httplib::Response& res) {
            // The set is read once when the request starts, so a switch while this page sleeps
            // does not change its codes.
            const bool second = FSecondSet;
            ++FRequests;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const int page = std::stoi(req.get_param_value("curpage"));
            std::string html = "<TABLE CLASS='TABLE_DATA'><TR><TH>h</TH></TR>";
            const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
            // In the second set, pages above 2 have no rows, which ends the chain.
            for (int i = 0; i < (second && page > 2 ? 0 : 5); ++i) {
                // For example, page 1 row 0 gives 600010 in the first set, and 1010 padded to
                // "001010" in the second.
                const std::string code = std::to_string((second ? 1000 : 600000) + page * 10 + i);
                const std::string padded = std::string(6 - std::min<size_t>(6, code.size()), '0') + code;
                html += "<TR><TD>" + std::string(second ? "深市" : "沪市") + "</TD><TD><a href=\"/quote_" +
                        padded + ".html\">x</a></TD><TD><nobr>新股</nobr></TD>";
                for (int cell = 4; cell <= 11; ++cell)
                    html += "<TD>1</TD>";
                html += "<TD>" + today + "</TD></TR>";
            }
            res.set_content(html + "</TABLE>", "text/html; charset=utf-8");
        });
        FServer.start();
        SetSimulatedBase(FServer.baseUrl());
    }
    // These are atomic because the test thread and the server's handler threads both use them.
    std::atomic<bool> FSecondSet{false};
    std::atomic<int> FRequests{0};

private:
    LoopbackServer FServer;
};

TEST_F(InfoWindowsTest, APeriodChosenWhileAChainRunsGetsNoLineOfTheOldChain) {
    SlowListings service;
    TFNewStock window(FAdd);
    window.show();
    window.ComboBox1->setCurrentIndex(7);
    // The first chain's second page is asked and still being answered.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ListBox1->count() > 0 && service.FRequests >= 3; }));
    service.FSecondSet = true;
    window.ComboBox1->setCurrentIndex(2);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.Loading(); }, 30000));
    const QStringList lines = Lines(window.ListBox1);
    // The second set has two pages of five rows, so a list free of old-chain lines has exactly
    // ten, each marked SZ.
    EXPECT_EQ(lines.size(), 10);
    for (const QString& line : lines)
        EXPECT_EQ(line.mid(12, 2), QStringLiteral("SZ")) << line.toStdString();
}

TEST_F(InfoWindowsTest, TheListSurvivesHideAndShowWithoutAnotherRequest) {
    SlowListings service;
    service.FSecondSet = true; // two pages, then the end
    TFNewStock window(FAdd);
    window.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ListBox1->count() > 0 && !window.Loading(); }));
    const QStringList before = Lines(window.ListBox1);
    const int requests = service.FRequests;
    window.ListBox1->setCurrentRow(1);
    window.hide();
    window.show();
    // The short wait gives a reloading window time to send a request, which the unchanged count
    // then rules out.
    QTest::qWait(50);
    EXPECT_EQ(Lines(window.ListBox1), before);
    EXPECT_EQ(service.FRequests, requests);
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0);

    // F10 adds the selected line, like the button.
    TBK* sector = FModel.AddBK(QStringLiteral("新股"), false);
    // F10 adds the current line, just as the button does.
    QTest::keyClick(window.ListBox1, Qt::Key_F10);
    EXPECT_EQ(SectorIds(sector), QStringList{window.ListBox1->currentItem()->data(Qt::UserRole).toString()});
}

} // namespace
