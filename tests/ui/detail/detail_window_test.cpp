// The quote detail window offscreen: the block layout, colours of trades and
// order figures, the grid's security through CurStockID, the keys, mouse and
// menu, and a security the watch list lacks, looked up while the event loop
// stays live.

#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/settings/SettingsStore.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/base/Openers.h"
#include "ui/charts/DetailInfo.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <httplib.h>
#include <thread>

namespace {
// Registered during static start-up, so a single offscreen application serves every test in this
// binary. The pointer is kept only so the call runs.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_detail"));

// The fixture writes these exact opaque colours into the settings, so pixels can be matched one to
// one.
constexpr Argb kRise = 0xffff0000, kFall = 0xff00c000, kFlat = 0xff808080, kFore = 0xff000000,
               kBack = 0xffffffff;

class DetailWindowTest : public ::testing::Test {
protected:
    DetailWindowTest() {
        Saved.Change([](TSettings& s) {
            // Full alpha for both foreground and background makes drawn pixels opaque, which Count
            // requires.
            s.ForeAlpha = 255;
            s.BackAlpha = 255;
            s.rise = kRise;
            s.fall = kFall;
            s.flat = kFlat;
            s.ForeColor = kFore;
            s.BackColor = kBack;
            s.FontSize = 20;
        });
        // Lookups that reach the network fail at once.
        SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
        SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    }
    ~DetailWindowTest() override {
        // The window is destroyed before the openers are cleared and the simulated base is reset.
        Window.reset();
        Openers().Clear();
        SetSimulatedBase(QString());
    }
    void Make() {
        // The window reaches the grid through a callback that returns this fixture's Grid.
        Window = std::make_unique<TFDetailInfo>(Quotes, [this] { return &Grid; });
    }
    // Adds a record with a close of 10.00 and a price of 10.50. StockCode drops the two-letter
    // prefix, so sh600000 gives 600000, and the returned record is owned by Quotes.
    TStockRec* Quote(const QString& id) {
        auto rec = std::make_unique<TStockRec>();
        rec->SetStockID(id);
        rec->StockName = QStringLiteral("Name");
        rec->StockCode = id.mid(2);
        rec->YesterdayLastPrice = QStringLiteral("10.00");
        rec->CurrentPrice = QStringLiteral("10.50");
        return Quotes.Add(std::move(rec));
    }
    void ShowOnly(std::array<bool, 4> shown) {
        // Block n is shown or hidden through the LastInfo key lotDn, read from shown[n - 1]. An
        // existing window rebuilds its layout at once.
        for (int n = 1; n <= 4; ++n)
            SettingsStore().SetBoolValue(QStringLiteral("LastInfo"), QStringLiteral("lotD%1").arg(n),
                                         shown[size_t(n - 1)]);
        if (Window)
            Window->RebuildLayout();
    }
    static int Count(const QImage& image, const QRect& area, Argb colour) {
        int n = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (image.pixel(x, y) | 0xff000000u) == colour && qAlpha(image.pixel(x, y)) == 255;
        return n;
    }
    static QAction* Item(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    ScopedDataDir Dir;
    ScopedSettings Saved;
    TStockList Quotes;
    TStockGridModel Grid{Quotes};
    std::unique_ptr<TFDetailInfo> Window;
};

TEST_F(DetailWindowTest, HeightFollowsTheShownBlocks) {
    Quote(QStringLiteral("sh600000"));
    Make();
    Window->SetStockID(QStringLiteral("sh600000"));
    Window->show();
    const TDetailLayout l = Window->Layout();
    ASSERT_GT(l.h, 0);
    // One text row is the line height plus a seventh of it: with h = 21, a row is 24.
    const float row = l.h + l.h / 7;
    // The third block takes 10 rows plus a third of h, and the fourth 6 rows plus a third. The
    // first takes its hB line plus two rows, and with all four shown a second block of 9 rows is
    // added.
    struct Case {
        std::array<bool, 4> shown;
        float blocks;
    } cases[] = {
        {{false, false, true, false}, 10 * row + l.h / 3},
        {{false, false, false, true}, 6 * row + l.h / 3},
        {{true, false, false, false}, l.hB + l.hB / 7 + 2 * row},
        {{true, true, true, true},
         l.hB + l.hB / 7 + 2 * row + 9 * row + 10 * row + l.h / 3 + 6 * row + l.h / 3},
        {{false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        ShowOnly(c.shown);
        // Window and picture are both the blocks' height plus 20 pixels, truncated to whole
        // pixels, so with nothing shown they are 20.
        EXPECT_EQ(Window->height(), int(c.blocks + 20));
        EXPECT_EQ(Window->FormImage().height(), int(c.blocks + 20));
    }
}

// The first and last columns between x0 and x1 where `inked` holds in rows y0 to y1.
std::pair<int, int> InkColumns(int y0, int y1, int x0, int x1,
                               const std::function<bool(int x, int y)>& inked) {
    // Scans columns left to right, stopping each column at its first inked row. A result of -1 for
    // both means no ink in the range.
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (inked(x, y)) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// A long market value stays clear of the label before it and the label
// after it, at every font size the settings allow: the window is as wide
// as its fonts need.
TEST_F(DetailWindowTest, ValuesKeepAGapFromTheLabelsBesideThem) {
    TStockRec* rec = Quote(QStringLiteral("sh600000"));
    Make();
    Window->SetStockID(QStringLiteral("sh600000"));
    ShowOnly({false, true, false, false});
    Window->show();
    for (const int size : {8, 9, 15, 20, 25}) {
        SCOPED_TRACE(size);
        Saved.Change([size](TSettings& s) { s.FontSize = size; });
        Window->FontSizeChange();
        // Painting once with empty values gives an image of the labels alone. After the second
        // paint, any differing pixel belongs to a value.
        rec->BSMarketValue = rec->TotalMarketValue = QString();
        Window->RefleshDetailForm();
        const QImage labels = Window->FormImage();
        rec->BSMarketValue = QString::fromUtf16(u"1694.65亿");
        rec->TotalMarketValue = QString::fromUtf16(u"22270.09亿");
        Window->RefleshDetailForm();
        const QImage values = Window->FormImage();
        ASSERT_EQ(labels.size(), values.size());

        // The fifth row: 流通值 <value> 总市值 <value>.
        const TDetailLayout l = Window->Layout();
        // The fifth row starts 10 pixels down plus four rows, and is h tall.
        const int y0 = int(10 + 4 * (l.h + l.h / 7)), y1 = int(10 + 4 * (l.h + l.h / 7) + l.h);
        const int w = values.width();
        const auto label = [&](int x, int y) { return (labels.pixel(x, y) | 0xff000000u) != kBack; };
        const auto value = [&](int x, int y) { return values.pixel(x, y) != labels.pixel(x, y); };
        // The left half holds 流通值 and its value, the right half 总市值 and its value.
        const auto [leftLabelFrom, leftLabelTo] = InkColumns(y0, y1, 0, w / 2, label);
        const auto [rightLabelFrom, rightLabelTo] = InkColumns(y0, y1, w / 2, w, label);
        const auto [leftValueFrom, leftValueTo] = InkColumns(y0, y1, 0, w / 2, value);
        const auto [rightValueFrom, rightValueTo] = InkColumns(y0, y1, w / 2, w, value);
        ASSERT_TRUE(leftLabelFrom >= 0 && rightLabelFrom >= 0 && leftValueFrom >= 0 && rightValueFrom >= 0);
        // Each neighbouring pair must be separated by more than two columns.
        EXPECT_GT(leftValueFrom - leftLabelTo, 2) << "流通值 and its value";
        EXPECT_GT(rightLabelFrom - leftValueTo, 2) << "the value and 总市值";
        EXPECT_GT(rightValueFrom - rightLabelTo, 2) << "总市值 and its value";
        EXPECT_LT(rightValueTo, w - 2) << "the value inside the window";
    }
}

// Made at start-up and mostly hidden, the window holds a picture only while
// shown: a hide drops it, quote cycles and font changes meanwhile draw
// nothing, and the next show draws the latest quote at once.
TEST_F(DetailWindowTest, AHiddenWindowHoldsNoPictureAndDrawsAgainWhenShown) {
    TStockRec* rec = Quote(QStringLiteral("sh600000"));
    ShowOnly({true, true, true, true});
    Make();
    Window->SetStockID(QStringLiteral("sh600000"));
    Window->show();
    ASSERT_FALSE(Window->FormImage().isNull());
    Window->hide();
    EXPECT_TRUE(Window->FormImage().isNull());
    rec->CurrentPrice = QStringLiteral("9.50");
    // The price drops below the close, and a resize repaint and a font change are asked for while
    // hidden; none of them draws.
    Window->RepaintForm(ptReSize);
    Window->FontSizeChange();
    EXPECT_TRUE(Window->FormImage().isNull());
    Window->show();
    const QImage shown = Window->FormImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(Count(shown, shown.rect(), kFall), 0) << "the fall since the hide is drawn";
}

TEST_F(DetailWindowTest, TradesTakeTheirTagsColour) {
    TStockRec* rec = Quote(QStringLiteral("sh600000"));
    // The newer trade, tagged M, fills the first row and the older one, tagged B, the second.
    rec->BSDetail[0] = {QStringLiteral("10:00:03"),
                        QStringLiteral("10.50"),
                        QStringLiteral("88"),
                        QStringLiteral("M"),
                        QString(),
                        QString()};
    rec->BSDetail[1] = {QStringLiteral("10:00:00"),
                        QStringLiteral("10.50"),
                        QStringLiteral("88"),
                        QStringLiteral("B"),
                        QString(),
                        QString()};
    ShowOnly({false, false, false, true});
    Make();
    Window->SetStockID(QStringLiteral("sh600000"));
    Window->show();
    const QImage image = Window->FormImage();
    const TDetailLayout l = Window->Layout();
    const int w = image.width();
    const int top = 10, step = int(l.h + l.h / 7);
    const QRect mRow(w / 3, top, w, int(l.h)), bRow(w / 3, top + step, w, int(l.h));
    // "M" is no field the record holds: 0 against a previous close of 10 falls.
    EXPECT_GT(Count(image, mRow, kFall), 0);
    EXPECT_EQ(Count(image, mRow, kRise), 0);
    // The B trade shows only the rise colour.
    EXPECT_GT(Count(image, bRow, kRise), 0);
    EXPECT_EQ(Count(image, bRow, kFall), 0);
}

TEST_F(DetailWindowTest, EmptySecurityComesFromTheGridThroughCurStockID) {
    for (const char* id : {"sh600000", "sz000001", "sh601398"})
        Quote(QString::fromLatin1(id));
    // The grid holds sh600000, sz000001 and sh601398 in one block, with sz000001 current.
    TBK* bk = Grid.AddBK(QStringLiteral("Mine"), false);
    for (const char* id : {"sh600000", "sz000001", "sh601398"})
        Grid.AddSelfStock(QString::fromLatin1(id), bk, false);
    Grid.SetCurStock(QStringLiteral("sz000001"));
    Make();
    // The hot key's path: shown with no security of its own.
    Window->show();
    EXPECT_EQ(Window->StockID(), QStringLiteral("sz000001"));
    EXPECT_EQ(Quotes.CurStockID(), QStringLiteral("sz000001"));

    struct Step {
        Qt::Key key;
        const char* want;
    } steps[] = {{Qt::Key_Down, "sh601398"},
                 {Qt::Key_Up, "sz000001"},
                 {Qt::Key_Left, "sh600000"},
                 {Qt::Key_Right, "sz000001"}};
    // Down and Right go to the next row, Up and Left to the previous one. Window, stock list and
    // grid must all agree after each key.
    for (const Step& s : steps) {
        QTest::keyClick(Window.get(), s.key);
        EXPECT_EQ(Window->StockID(), QString::fromLatin1(s.want)) << s.key;
        EXPECT_EQ(Quotes.CurStockID(), QString::fromLatin1(s.want));
        EXPECT_EQ(Grid.GetCurStock(), QString::fromLatin1(s.want));
    }
    // The grid's own rule at its end, whatever it is, is what the window follows.
    Grid.SetCurStock(QStringLiteral("sh601398"));
    Window->SetStockID(QStringLiteral("sh601398"));
    // From the last row, Down goes wherever the grid's own rule sends it.
    QTest::keyClick(Window.get(), Qt::Key_Down);
    EXPECT_EQ(Window->StockID(), Grid.GetCurStock());
}

TEST_F(DetailWindowTest, MenuOffersOnlyOpenersThatExistAndTogglesBlocks) {
    Quote(QStringLiteral("sh600000"));
    Make();
    Window->SetStockID(QStringLiteral("sh600000"));
    Window->show();
    QMenu* menu = Window->PopupMenu();
    // Before any opener exists, the intraday item is there but hidden.
    Window->PopupMenuPopup();
    QAction* time = Item(menu, QString::fromUtf16(u"查看分时图 "));
    ASSERT_TRUE(time);
    EXPECT_FALSE(time->isVisible());

    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"), [&](const QString& id) { opened << "T:" + id; });
    Openers().SetStockOpener(QStringLiteral("ShowKMap"), [&](const QString& id) { opened << "K:" + id; });
    Window->PopupMenuPopup();
    EXPECT_TRUE(time->isVisible());
    // The profile item stays hidden after the two chart openers are set.
    EXPECT_FALSE(Item(menu, QString::fromUtf16(u"查看个股概况"))->isVisible());
    time->trigger();
    // Shift-click opens the K-line and Ctrl-click the intraday chart, both after the menu item's
    // own opening.
    QTest::mouseClick(Window.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    QTest::mouseClick(Window.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    EXPECT_EQ(opened, QStringList({"T:sh600000", "K:sh600000", "T:sh600000"}));

    QAction* book = Item(menu, QString::fromUtf16(u"五档买卖  ALT+3"));
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->isChecked());
    const int before = Window->height();
    // Unchecking the order-book item writes lotD3 as false and shrinks the window.
    book->trigger();
    EXPECT_FALSE(book->isChecked());
    EXPECT_FALSE(SettingsStore().BoolValue(QStringLiteral("LastInfo"), QStringLiteral("lotD3"), true));
    EXPECT_LT(Window->height(), before);
    // The main window's Alt+3 writes the key and asks for a new layout.
    SettingsStore().SetBoolValue(QStringLiteral("LastInfo"), QStringLiteral("lotD3"), true);
    Window->RebuildLayout();
    // Writing the key back and rebuilding restores the height, and the next popup re-checks the
    // item from the setting.
    EXPECT_EQ(Window->height(), before);
    Window->PopupMenuPopup();
    EXPECT_TRUE(book->isChecked());

    // A middle click hides the window.
    QTest::mouseClick(Window.get(), Qt::MiddleButton);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(DetailWindowTest, UnlistedSecurityLoadsWithoutBlockingTheEventLoop) {
    LoopbackServer server;
    std::atomic<int> asked{0};
    // Each request is counted and its reply held back 800 ms, so a blocking lookup would show in
    // both the clock and the tick count.
    server.server().Get(R"(/q=.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk")).toStdString(), "text/plain");
    });
    server.start();
    SetSimulatedBase(server.baseUrl());
    Make();
    Window->show();

    int ticks = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start(10);
    QElapsedTimer clock;
    clock.start();
    Window->SetStockID(QStringLiteral("sz000001"));
    // SetStockID must return within 400 ms, well before the 800 ms reply. It returns in the
    // Loading state, with the list's current id already set.
    EXPECT_LT(clock.elapsed(), 400);
    EXPECT_EQ(Window->LookupState(), TLookupState::Loading);
    EXPECT_EQ(Quotes.CurStockID(), QStringLiteral("sz000001"));
    Window->RefleshDetailForm(); // a repaint meanwhile asks nothing more
    ASSERT_TRUE(ProcessEventsUntil([&] { return Window->LookupState() == TLookupState::Ready; }));
    // The loop kept turning through the whole fetch.
    EXPECT_GE(ticks, 30);
    // Only one request is made, despite the repaint during loading, and the reply adds exactly one
    // record.
    EXPECT_EQ(asked.load(), 1);
    TStockRec* rec = Quotes.FindByStockID(QStringLiteral("sz000001"));
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->StockName.isEmpty());
    EXPECT_EQ(Quotes.Count(), 1);
}

} // namespace
