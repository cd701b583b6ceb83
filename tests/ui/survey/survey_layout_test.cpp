// Layout of the survey's areas and the related-stocks boxes with a fixed-size
// measurer: every character 10 pixels wide, every line 20 high, so each size
// follows from the texts alone.

#include "support/TestSupport.h"
#include "ui/info/StockLX.h"
#include "ui/info/StockSurvey.h"
#include "ui/info/SurveyAreas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TFixedMeasurer : public TWrappingTextMeasurer {
public:
    float Width(const QFont&, const QString& text) const override { return 10.f * float(text.size()); }
    float Height(const QFont&, const QString&) const override { return 20.f; }
    float WrappedHeight(const QFont&, const QString& text, int width) const override {
        return 20.f * std::ceil(10.f * float(text.size()) / float(width));
    }
};

const TFixedMeasurer kFixed{};

TEST(SurveyLayout, EventsAreaIsTheSumOfTheWrappedContentsAndTen) {
    // Date column "A2020-08-01AA" 131, kind column "A增减持计划AA" 81: the
    // content column starts at 222 and is 439 wide in a 661 page.
    const TSurveyText text{kFixed, SurveyFont(), 26};
    const struct { int chars, lines; } contents[] = {{10, 1}, {43, 1}, {44, 2}, {100, 3}, {0, 0}};
    QList<TSurveyEvent> events;
    int expected = 10;
    for (const auto& c : contents) {
        events.append({QStringLiteral("2024-03-29 00:00"), QStringLiteral("分红"), QString(c.chars, u'字')});
        expected += 20 * c.lines;
    }
    const QImage image = PaintSurveyEvents(text, events, 661);
    EXPECT_EQ(image.width(), 661);
    EXPECT_EQ(image.height(), expected);
    EXPECT_EQ(PaintSurveyEvents(text, {}, 661).height(), 10);
}

TEST(SurveyLayout, TitleAndLabelHeightsFollowTheMeasuredText) {
    const TSurveyText text{kFixed, SurveyFont(), 26};
    // 641 wide for the text: 64 characters a line.
    EXPECT_EQ(PaintSurveyTitle(text, QString(64, u'字'), 661).height(), 30);
    EXPECT_EQ(PaintSurveyTitle(text, QString(65, u'字'), 661).height(), 50);
    EXPECT_EQ(PaintSurveyLabels(text, {{QStringLiteral("融资融券"), 1}}, 661).height(), 36);
    EXPECT_EQ(SurveyRowHeight(kFixed, SurveyFont()), 28) << "21 and a third of it";
}

TEST(SurveyLayout, TheWindowSizesItsTitleAreaWithTheGivenMeasurer) {
    ScopedDataDir data;
    TFStockSurvey w({}, std::shared_ptr<const TWrappingTextMeasurer>(&kFixed, [](auto*) {}));
    w.ShowTitle(w.Generation(), QString(65, u'字'));
    EXPECT_EQ(w.AreaImage(0).height(), 50);
    const int before = w.height();
    w.ShowTitle(w.Generation(), QString(200, u'字'));
    EXPECT_EQ(w.AreaImage(0).height(), 90);
    EXPECT_EQ(w.height(), before + 40) << "the window grows with its areas";
}

TEST(SurveyLayout, RelatedBoxesWrapWhenTheNextWouldNotFit) {
    ScopedDataDir data;
    TFStockLX w({}, std::shared_ptr<const TTextMeasurer>(&kFixed, [](auto*) {}));
    w.show();
    QList<TXGStock> related;
    for (int i = 0; i < 10; ++i) {
        TXGStock s;
        s.StockID = QStringLiteral("sh60000%1").arg(i);
        s.StockName = QStringLiteral("股票%1").arg(i);
        s.CurPrice = QStringLiteral("10.5");
        s.UpDown = QStringLiteral("-0.56%");
        related.append(s);
    }
    w.ShowXGStock(w.Generation(), related);
    // A box is 221 + 20 wide ("国国国国  9999.99  888.88%") and 21 + 7 high;
    // the next starts 30 to the right, two fit in a row, rows are 12 apart.
    const QRect expected[] = {{10, 5, 241, 28}, {261, 5, 241, 28}, {10, 45, 241, 28}, {261, 45, 241, 28}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.RelatedBox(i), expected[i]) << i;
    const int imageHeight = w.RelatedImage().height();
    for (int i = 0; i < w.RelatedCount(); ++i) {
        if (!w.RelatedBox(i).isEmpty()) {
            EXPECT_LE(w.RelatedBox(i).bottom(), imageHeight) << "boxes that do not fit are not drawn";
        }
    }
}

} // namespace

// The events page lays each content out once and draws that layout; its
// block must be the one the painter's own word wrap would take, line breaks,
// blank text and unbreakable runs included, or the page's rows drift.
TEST(SurveyLayout, ALaidOutTextMatchesThePaintersWordWrap) {
    const TFontWrappingTextMeasurer measurer;
    const QFont font = SurveyFont();
    const QString texts[] = {
        QStringLiteral("浦发银行公司控股股东拟在未来六个月内通过集中竞价方式增持公司股份。"),
        QStringLiteral("Dividend of 2.5 per 10 shares, record date 2024-06-28, paid in cash"),
        QString(),
        QStringLiteral("第一行\n第二行"),
        QString(120, u'字'),
    };
    for (const QString& text : texts) {
        for (int width : {90, 439}) {
            const auto wrapped = measurer.Wrap(font, text, width);
            QImage painted(width, 400, QImage::Format_ARGB32_Premultiplied), drawn = painted;
            painted.fill(Qt::white);
            drawn.fill(Qt::white);
            QPainter p(&painted);
            p.setFont(font);
            p.drawText(QRectF(0, 0, width, 400), Qt::AlignLeft | Qt::TextWordWrap, text);
            p.end();
            const QRectF box =
                QFontMetricsF(font, &painted)
                    .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text);
            QPainter q(&drawn);
            wrapped->Draw(q, QPointF(0, 0));
            q.end();
            EXPECT_FLOAT_EQ(wrapped->Height(), float(box.height()))
                << text.left(8).toStdString() << " " << width;
            EXPECT_FLOAT_EQ(measurer.WrappedHeight(font, text, width), wrapped->Height());
            EXPECT_EQ(drawn, painted) << text.left(8).toStdString() << " " << width;
        }
    }
}
