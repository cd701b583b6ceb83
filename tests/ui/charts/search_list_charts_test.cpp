// The stock search list opens the charts: Ctrl + left button the intraday
// chart, Shift + left button the K-line, and the pop-up menu's two items,
// which show only while a chart window exists to open.
#include "ChartTestSupport.h"
#include "app/SimulatedMarket.h"
#include "core/net/Hosts.h"
#include "core/search/SearchLines.h"
#include "ui/base/Openers.h"
#include "ui/ticker/AddSelfStock.h"

#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {
class SearchListCharts : public ChartTest {
protected:
    // Each test loads the hosts and builds a simulated market. The destructor clears the openers,
    // so those set in one test never reach the next.
    SearchListCharts() {
        LoadHosts();
        Market = std::make_unique<TSimulatedMarket>();
    }
    ~SearchListCharts() override { Openers().Clear(); }

    // Returns the first action whose text matches exactly, trailing space included, or nullptr if
    // none does.
    static QAction* Item(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    std::unique_ptr<TSimulatedMarket> Market;
};

TEST_F(SearchListCharts, ClicksAndMenuItemsReachTheChartOpeners) {
    TFAddSelfStock dialog([] { return nullptr; });
    // Each row is the name padded or cut to the search line width, followed by the code the
    // openers receive.
    dialog.ListBox1->addItem(PadCut(QStringLiteral("上海 600000"), kSearchLineTextWidth) +
                             QStringLiteral("SH600000"));
    dialog.ListBox1->addItem(PadCut(QStringLiteral("深圳 000001"), kSearchLineTextWidth) +
                             QStringLiteral("SZ000001"));
    dialog.show();
    // Emitting aboutToShow by hand runs the menu's refresh without putting it on screen.
    Q_EMIT dialog.popList->aboutToShow();
    EXPECT_EQ(Item(dialog.popList, QStringLiteral("查看分时图 ")), nullptr) << "no chart window yet";

    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"), [&](const QString& id) { opened << "T " + id; });
    Openers().SetStockOpener(QStringLiteral("ShowKMap"), [&](const QString& id) { opened << "K " + id; });
    // With both openers registered, the refresh adds the two chart items and the menu holds four
    // actions.
    Q_EMIT dialog.popList->aboutToShow();
    QAction* time = Item(dialog.popList, QStringLiteral("查看分时图 "));
    QAction* kline = Item(dialog.popList, QStringLiteral("查看K线图 "));
    ASSERT_TRUE(time && kline);
    EXPECT_EQ(dialog.popList->actions().size(), 4);

    QWidget* rows = dialog.ListBox1->viewport();
    const QPoint second = dialog.ListBox1->visualItemRect(dialog.ListBox1->item(1)).center();
    const QPoint first = dialog.ListBox1->visualItemRect(dialog.ListBox1->item(0)).center();
    // Ctrl on the second row opens its intraday chart and Shift on the first row its K-line. The
    // plain click then selects the second row, so both menu items act on SZ000001.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, second);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, first);
    QTest::mouseClick(rows, Qt::LeftButton, {}, second); // a plain click only selects
    kline->trigger();
    time->trigger();
    EXPECT_EQ(opened, (QStringList{"T SZ000001", "K SH600000", "K SZ000001", "T SZ000001"}));
}
} // namespace
