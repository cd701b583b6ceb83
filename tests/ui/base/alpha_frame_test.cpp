// The floating windows: edge hit tests, dragging, the middle button, their
// picture and the settings broadcasts.
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "ui/base/BasAlphaFrm.h"
#include "ui/base/Broadcasts.h"
#include "ui/base/WindowEdges.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(WindowEdges, HitTestFollowsTheTableOrder) {
    struct Case {
        QPoint P;
        QSize Size;
        Qt::Edges Edges;
    };
    const QSize s(200, 100);
    // In a 200x100 window the corners and edges are 10 pixels deep. Left is x below 10, right is x
    // from 190, top is y below 10 and bottom is y from 90. Points outside the window, such as
    // (200,50), hit nothing.
    const Case cases[] = {
        {{0, 0}, s, Qt::TopEdge | Qt::LeftEdge},
        {{9, 9}, s, Qt::TopEdge | Qt::LeftEdge},
        {{199, 99}, s, Qt::BottomEdge | Qt::RightEdge},
        {{190, 90}, s, Qt::BottomEdge | Qt::RightEdge},
        {{195, 5}, s, Qt::TopEdge | Qt::RightEdge},
        {{5, 95}, s, Qt::BottomEdge | Qt::LeftEdge},
        {{10, 0}, s, Qt::TopEdge},
        {{189, 9}, s, Qt::TopEdge},
        {{0, 10}, s, Qt::LeftEdge},
        {{199, 50}, s, Qt::RightEdge},
        {{100, 99}, s, Qt::BottomEdge},
        {{10, 10}, s, {}},
        {{189, 89}, s, {}},
        {{200, 50}, s, {}},
        // Corners overlap in a small window: the earlier corner wins.
        {{7, 7}, QSize(15, 15), Qt::TopEdge | Qt::LeftEdge},
        {{7, 3}, QSize(15, 15), Qt::TopEdge | Qt::LeftEdge},
        {{12, 7}, QSize(15, 15), Qt::BottomEdge | Qt::RightEdge},
        {{12, 3}, QSize(15, 15), Qt::TopEdge | Qt::RightEdge},
        {{3, 12}, QSize(15, 15), Qt::BottomEdge | Qt::LeftEdge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgeHitTest(c.P, c.Size), c.Edges) << c.P.x() << "," << c.P.y();
}

namespace {
// Records the paint type and counts font-size calls instead of drawing, so tests can check exactly
// what each window received.
class CountingForm : public TFBasAlphaFrm {
public:
    CountingForm() : TFBasAlphaFrm(QStringLiteral("FCounting")) {}
    void RepaintForm(TPaintType t) override { Repaints.push_back(t); }
    void FontSizeChange() override { ++FontSizes; }
    std::vector<TPaintType> Repaints;
    int FontSizes = 0;
};

// Mouse events at screen positions, so the window's own movement does not
// shift the points it is given.
void Press(QWidget& w, QPoint global) {
    // The global point is mapped anew at every event, because the window may have moved since the
    // last one.
    QTest::mousePress(&w, Qt::LeftButton, {}, w.mapFromGlobal(global));
}
void MoveTo(QWidget& w, QPoint global) {
    QTest::mouseMove(&w, w.mapFromGlobal(global));
}
void Release(QWidget& w, QPoint global) {
    QTest::mouseRelease(&w, Qt::LeftButton, {}, w.mapFromGlobal(global));
}
} // namespace

class AlphaFrameTest : public ::testing::Test {
protected:
    ScopedDataDir FDir;
};

TEST_F(AlphaFrameTest, IsAFramelessTopMostToolWindow) {
    TFBasAlphaFrm form(QStringLiteral("FTest"));
    const Qt::WindowFlags f = form.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
}

TEST_F(AlphaFrameTest, DraggingInsideMovesAndDraggingTheCornerResizes) {
    TFBasAlphaFrm form(QStringLiteral("FTest"));
    form.setGeometry(100, 100, 200, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // A press in the middle and a total move of (30,20) move the window from (100,100) to
    // (130,120) without resizing it.
    Press(form, {200, 150});
    MoveTo(form, {210, 155});
    MoveTo(form, {230, 170});
    Release(form, {230, 170});
    EXPECT_EQ(form.geometry(), QRect(130, 120, 200, 100)) << "moved with the mouse";

    // The window now covers x 130 to 329 and y 120 to 219. The point (325,215) is local (195,95),
    // inside the bottom-right corner, so the same (30,20) move gives 230x120.
    Press(form, {325, 215});
    MoveTo(form, {335, 225});
    MoveTo(form, {355, 235});
    Release(form, {355, 235});
    EXPECT_EQ(form.geometry(), QRect(130, 120, 230, 120)) << "bottom-right corner resized diagonally";
}

TEST_F(AlphaFrameTest, ClickWithoutMovingMovesNothingAndMiddleButtonHides) {
    TFBasAlphaFrm form(QStringLiteral("FTest"));
    form.setGeometry(100, 100, 200, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A click without moving leaves the position unchanged; the middle button hides the window.
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(form.pos(), QPoint(100, 100));
    QTest::mouseClick(&form, Qt::MiddleButton, {}, QPoint(100, 50));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AlphaFrameTest, PictureIsTheGivenImage) {
    TFBasAlphaFrm form(QStringLiteral("FTest"));
    form.resize(20, 10);
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    form.PaintToForm(image);
    // The image is kept premultiplied. The fill is opaque, so the grabbed pixel still has the
    // colour that was given.
    EXPECT_EQ(form.FormImage().format(), QImage::Format_ARGB32_Premultiplied);
    const QImage shown = form.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(200, 30, 40));
}

TEST_F(AlphaFrameTest, BroadcastsReachEveryFloatingWindowShownOrNot) {
    CountingForm shown, hidden;
    shown.show();
    TFBas plain(QStringLiteral("FPlain"));
    // Both broadcasts reach the hidden CountingForm as well as the shown one.
    RepaintAllForms(ptReSize);
    FontSizeChangeAll();
    for (CountingForm* f : {&shown, &hidden}) {
        EXPECT_EQ(f->Repaints, std::vector<TPaintType>{ptReSize});
        EXPECT_EQ(f->FontSizes, 1);
    }
}

// Every floating window follows the settings store by itself, shown or not:
// a new font size brings the font change and a re-layout, anything else a
// repaint; no broadcast is needed.
TEST_F(AlphaFrameTest, WindowsFollowTheSettingsStoreShownOrNot) {
    ScopedSettings saved;
    CountingForm shown, hidden;
    shown.show();
    const int size = Settings()->FontSize;
    // The font-size change gives one font change and ptReSize; the later alpha change adds
    // ptRePaint, in that order.
    SettingsStore().ChangeInMemory([size](TSettings& s) { s.FontSize = size + 2; });
    SettingsStore().ChangeInMemory([](TSettings& s) { s.BackAlpha = 77; });
    for (CountingForm* f : {&shown, &hidden}) {
        EXPECT_EQ(f->FontSizes, 1);
        EXPECT_EQ(f->Repaints, (std::vector<TPaintType>{ptReSize, ptRePaint}));
    }
}
