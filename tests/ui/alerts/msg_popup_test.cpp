/*
 * Tests the alert pop-up TFMsg made by ShowMsgPopup: where it slides to, how it closes by itself
 * or through the user, dragging, which opener buttons it offers, and the colour of its message.
 * The fixture turns auto-close off and sets opaque, pure colours, so that rise, fall and plain
 * text each light a different channel. Helpers wait up to 5 s for the slide-in to reach kHeight,
 * or for the pop-up to be deleted, which shows as its QPointer turning null.
 */
#include "AlertsUiSupport.h"
#include "platform/Translucency.h"
#include "ui/alerts/Msg.h"
#include "ui/base/Openers.h"
#include "ui/ticker/Main.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

class MsgPopupTest : public ::testing::Test {
protected:
    MsgPopupTest() {
        FSettings.Change([](TSettings& s) {
            s.AutoCloseMsg = false;
            // Opaque colours that tell the message's colour apart.
            s.BackColor = 0xff000000;
            s.BackAlpha = 255;
            s.ForeAlpha = 255;
            s.rise = 0xffff0000;
            s.fall = 0xff00ff00;
            s.ForeColor = 0xff0000ff;
        });
    }
    ~MsgPopupTest() override {
        Openers().Clear();
        CloseAlertPopups();
        QCoreApplication::processEvents();
    }
    // By default the pop-up is an alert (type "1") on sh600000 that rose (changeWay 1).
    static TFMsg* Popup(const QString& type = QStringLiteral("1"), int changeWay = 1) {
        return ShowMsgPopup(type, QStringLiteral("sh600000"), QStringLiteral("浦发银行 拉升\r\n  2.1%"),
                            changeWay);
    }
    static bool SlidIn(TFMsg* popup) {
        return WaitFor([&] { return popup->RevealHeight() == TFMsg::kHeight; });
    }
    static bool Closed(const QPointer<TFMsg>& popup) {
        return WaitFor([&] { return popup.isNull(); });
    }
    ScopedSettings FSettings;
};

TEST_F(MsgPopupTest, SlidesUpToTheBottomRightOfTheWorkArea) {
    TFMsg* popup = Popup();
    ASSERT_TRUE(SlidIn(popup));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect work = WorkAreaAt(screen.center());
    EXPECT_EQ(popup->geometry().bottom(), work.bottom());
    // The bottom edge follows the work area and not the screen, while the right edge sits 2 pixels
    // inside the screen's right edge.
    EXPECT_EQ(popup->geometry().right(), screen.right() - 2);
    EXPECT_EQ(popup->height(), TFMsg::kHeight);
    // A second pop-up covers the first.
    TFMsg* second = Popup();
    ASSERT_TRUE(SlidIn(second));
    // A second pop-up takes exactly the same rectangle instead of stacking above the first.
    EXPECT_EQ(second->geometry(), popup->geometry());
}

TEST_F(MsgPopupTest, AutoCloseFollowsTheSettings) {
    QPointer<TFMsg> manual = Popup();
    // With AutoCloseMsg off, the close timer is not started.
    EXPECT_FALSE(manual->CloseTimer().isActive());

    FSettings.Change([](TSettings& s) {
        s.AutoCloseMsg = true;
        s.CloseMsgTime = 5;
    });
    QPointer<TFMsg> popup = Popup();
    ASSERT_TRUE(popup->CloseTimer().isActive());
    // CloseMsgTime is in seconds, so 5 gives 5000 ms. Shortening the interval to 20 ms lets the
    // close happen within WaitFor's limit.
    EXPECT_EQ(popup->CloseTimer().interval(), 5000);
    popup->CloseTimer().setInterval(20);
    EXPECT_TRUE(Closed(popup));
    // The pop-up made before auto-close was turned on is still open, so the setting is read when
    // each pop-up is made.
    EXPECT_FALSE(manual.isNull());
}

TEST_F(MsgPopupTest, ClosesByItsXByDoubleClickAndByMiddleButtonOutsideTheMessage) {
    const struct {
        const char* how;
        std::function<void(TFMsg*)> act;
    } ways[] = {
        {"X", [](TFMsg* p) { QTest::mouseClick(p, Qt::LeftButton, {}, p->CloseGlyphRect().center()); }},
        {"double-click",
         [](TFMsg* p) { QTest::mouseDClick(p, Qt::LeftButton, {}, p->MessageRect().center()); }},
        {"middle on the title",
         [](TFMsg* p) { QTest::mousePress(p, Qt::MiddleButton, {}, QPoint(TFMsg::kWidth / 2, 5)); }},
    };
    for (const auto& way : ways) {
        QPointer<TFMsg> popup = Popup();
        ASSERT_TRUE(SlidIn(popup));
        way.act(popup);
        EXPECT_TRUE(Closed(popup)) << way.how;
    }
}

TEST_F(MsgPopupTest, PressingOnTheMessageDragsInsteadOfClosing) {
    QPointer<TFMsg> popup = Popup();
    ASSERT_TRUE(SlidIn(popup));
    const QPoint before = popup->pos();
    const QPoint grab = popup->MessageRect().center();
    // A middle press inside the message rectangle starts a drag. The pop-up moves by the mouse's
    // offset, (-40,-30) here, and does not close.
    QTest::mousePress(popup, Qt::MiddleButton, {}, grab);
    QTest::mouseMove(popup, grab + QPoint(-40, -30));
    QTest::mouseRelease(popup, Qt::MiddleButton, {}, grab + QPoint(-40, -30));
    QCoreApplication::processEvents();
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->pos(), before + QPoint(-40, -30));
}

TEST_F(MsgPopupTest, ButtonsAppearOnlyForAlertsWithAnOpener) {
    // No opener is registered yet, so an alert pop-up has no buttons.
    EXPECT_TRUE(Popup()->ButtonCaptions().isEmpty());

    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"),
                             [&](const QString& id) { opened << QStringLiteral("明细:") + id; });
    Openers().SetStockOpener(QStringLiteral("ShowStockLX"),
                             [&](const QString& id) { opened << QStringLiteral("相关:") + id; });
    Openers().SetStockOpener(QStringLiteral("ShowKMap"),
                             [&](const QString& id) { opened << QStringLiteral("K:") + id; });
    // A type-"2" pop-up gets no buttons even with openers set.
    EXPECT_TRUE(Popup(QStringLiteral("2"))->ButtonCaptions().isEmpty());

    TFMsg* popup = Popup();
    // Of the three openers, only detail and related give captions; the K-map opener adds no button
    // to the pop-up.
    ASSERT_EQ(popup->ButtonCaptions(), (QStringList{QStringLiteral("明细"), QStringLiteral("相关")}));
    ASSERT_TRUE(SlidIn(popup));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->ButtonRect(1).center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->ButtonRect(0).center());
    // The buttons are clicked in reverse order and the record follows the clicks, which shows each
    // button is bound to its own opener.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("相关:sh600000"), QStringLiteral("明细:sh600000")}));
}

TEST_F(MsgPopupTest, ClosingStoresNoPosition) {
    // A fresh data directory lets the test see whether closing writes config.ini.
    ScopedDataDir dir;
    QPointer<TFMsg> popup = Popup();
    ASSERT_TRUE(SlidIn(popup));
    popup->CloseMsg();
    ASSERT_TRUE(Closed(popup));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("config.ini"))));
}

// The strongest red and green in the message area tell its colour.
TEST_F(MsgPopupTest, MessageColourFollowsTheChangeWayForAlertsOnly) {
    // For example, an alert with changeWay -1 should show the fall colour, pure green. changeWay 0
    // and any type-"2" message use ForeColor, pure blue.
    const struct {
        const char* type;
        int way;
        QRgb expected;
    } cases[] = {{"1", 1, 0xffff0000}, {"1", -1, 0xff00ff00}, {"1", 0, 0xff0000ff}, {"2", 1, 0xff0000ff}};
    for (const auto& c : cases) {
        TFMsg* popup = Popup(QLatin1String(c.type), c.way);
        const QImage& image = popup->FormImage();
        const QRect area = popup->MessageRect();
        // For each channel, the maximum over the message area is compared with 128, so antialiased
        // edges do not matter. A channel counts as expected when the expected colour has it at
        // 255.
        int best[3] = {0, 0, 0};
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb px = image.pixel(x, y);
                best[0] = std::max(best[0], qRed(px));
                best[1] = std::max(best[1], qGreen(px));
                best[2] = std::max(best[2], qBlue(px));
            }
        EXPECT_EQ(best[0] > 128, qRed(c.expected) == 255) << c.type << c.way;
        EXPECT_EQ(best[1] > 128, qGreen(c.expected) == 255) << c.type << c.way;
        EXPECT_EQ(best[2] > 128, qBlue(c.expected) == 255) << c.type << c.way;
    }
}

} // namespace
