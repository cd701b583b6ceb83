// The board windows' refresh cycle against a slow host: whatever the user
// does while a fetch is out, a visible window keeps refreshing.

#include "core/net/Hosts.h"
#include "support/HeldServer.h"
#include "support/TestSupport.h"
#include "ui/boards/AList.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/BanKuai.h"
#include "ui/boards/Unusual.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <random>

namespace {

// Every reply names its rows after its serial ("S12", "M12", ...), so the
// rows on screen tell which request they answer.
std::string BoardReply(const httplib::Request& req, int serial) {
    const std::string n = std::to_string(serial);
    if (req.path.find("JS.aspx") != std::string::npos)
        return "var BKCache=[\"2,BK0001,S" + n + ",1.00,0,0,0,600000,1,A,1,2.00\",\"2,BK0002,S" + n +
               ",0.50,0,0,0,600001,1,B,1,1.00\"]";
    if (req.path.find("getAllStockChanges") != std::string::npos)
        return "YDData({\"data\":{\"allstock\":[{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"U" + n +
               "\",\"t\":8201,\"i\":0.05}]}})";
    const bool members = req.get_param_value("fs").rfind("b:", 0) == 0;
    const std::string name = (members ? "M" : "A") + n;
    return "jQuery1({\"data\":{\"total\":300,\"diff\":[{\"f2\":10.5,\"f3\":1.2,\"f8\":0.5,\"f12\":\"600000\","
           "\"f13\":1,\"f14\":\"" +
           name +
           "\",\"f18\":10.0},{\"f2\":9.5,\"f3\":-1.2,\"f8\":0.4,\"f12\":\"000001\",\"f13\":0,\"f14\":\"" +
           name + "\",\"f18\":9.0}]}})";
}

// One random user action, and whether it asks a visible window for rows
// (a show asks when the window was hidden).
struct Step {
    const char* Name;
    std::function<void()> Do;
    bool Asks = true;
};

class BoardRefreshTest : public ::testing::Test {
protected:
    BoardRefreshTest() { SetSimulatedBase(FServer.baseUrl()); }

    // The serial of the reply the rows show; 0 without rows.
    static int ShownSerial(const TBoardWindow& w, const char* nameField) {
        if (w.Data().Count() == 0)
            return 0;
        return w.Data().At(0)->Value(QLatin1String(nameField)).mid(1).toInt();
    }

    static void ExpectRefreshing(const TBoardWindow& w, const char* after) {
        if (w.isVisible())
            EXPECT_TRUE(w.Fetching() || w.RefreshTimerActive()) << "visible and stalled after " << after;
        else
            EXPECT_FALSE(w.RefreshTimerActive()) << "hidden and ticking after " << after;
    }

    // 100 steps of one to four random actions, each step taken while the
    // host holds its replies. After each step the host answers, and a
    // visible window must come to rest with its timer armed, showing a
    // reply to a request made during the step when the step asked for one.
    void Stress(TBoardWindow& w, const char* nameField, std::vector<Step> extra) {
        std::vector<Step> steps = {
            {"show", [&w] { w.show(); }, false},
            {"hide", [&w] { w.hide(); }, false},
            {"F5", [&w] { QTest::keyClick(&w, Qt::Key_F5); }},
        };
        steps.insert(steps.end(), extra.begin(), extra.end());
        std::mt19937 random(20261214);
        for (int step = 0; step < 100; ++step) {
            FServer.Hold();
            const int before = FServer.Received();
            std::string done;
            bool asked = false;
            const int actions = std::uniform_int_distribution<int>(1, 4)(random);
            for (int a = 0; a < actions; ++a) {
                const Step& s = steps[std::uniform_int_distribution<size_t>(0, steps.size() - 1)(random)];
                const bool wasVisible = w.isVisible();
                s.Do();
                asked = w.isVisible() && (asked || s.Asks || !wasVisible);
                done += std::string(s.Name) + " ";
                QCoreApplication::processEvents();
                ExpectRefreshing(w, done.c_str());
            }
            FServer.Release();
            if (!w.isVisible())
                continue;
            ASSERT_TRUE(ProcessEventsUntil([&] {
                return !w.Fetching() && w.RefreshTimerActive() &&
                       (!asked || ShownSerial(w, nameField) > before);
            })) << "step "
                << step << " (" << done << ") never refreshed; shows reply " << ShownSerial(w, nameField)
                << ", asked after reply " << before;
        }
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    HeldServer FServer{BoardReply};
};

TEST_F(BoardRefreshTest, SectorRankingKeepsRefreshing) {
    TFBanKuai w(nullptr);
    const char* kinds[] = {"HY", "GN", "DY"};
    int next = 0;
    Stress(w, "BKName", {{"kind", [&] { w.SelectKind(QLatin1String(kinds[next++ % 3])); }}});
}

TEST_F(BoardRefreshTest, SectorMembersKeepRefreshing) {
    TFBKStocks w({});
    int next = 0;
    w.RefleshBK(QStringLiteral("BK0001"), QStringLiteral("甲"));
    Stress(w, "StockName",
           {{"sector",
             [&] { w.RefleshBK(QStringLiteral("BK000%1").arg(++next % 3 + 1), QStringLiteral("乙")); }}});
}

TEST_F(BoardRefreshTest, AShareRankingKeepsRefreshing) {
    TFAList w({});
    int next = 0;
    Stress(w, "StockName",
           {{"page down", [&] { QTest::keyClick(&w, Qt::Key_PageDown); }},
            {"page up", [&] { QTest::keyClick(&w, Qt::Key_PageUp); }},
            {"sort", [&] {
                 const char* columns[] = {"UpDown", "CurrentPrice", "StockID", "chg"};
                 w.TitleClick(w.Grid().FieldList().Find(QLatin1String(columns[next++ % 4])));
             }}});
}

TEST_F(BoardRefreshTest, MovementWindowKeepsRefreshing) {
    TFUnusual w({});
    Stress(w, "StockName", {});
}

} // namespace
