/*
 * Draws the survey's self-drawn areas as stateless painters that measure text first and then
 * paint. Each takes a TSurveyText bundle of measurer, font and row height, sizes a white image
 * from the measured text and draws into it. The events painter wraps every content once, sums
 * those heights to size the image, and then draws from the same wrapped objects. The chart painter
 * fills a caller's image, leaves all geometry to LayoutIncomeMap and returns that layout.
 */
#include "ui/info/SurveyAreas.h"

#include <QPainter>

#include <memory>
#include <vector>

namespace {
const QColor kGrey(128, 128, 128);

QImage WhiteImage(int width, int height) {
    // Clamped to 1 by 1, so an empty title or event list still gives a valid image.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

int TextWidth(const TSurveyText& t, const QString& text) {
    return int(MeasureTextWidth(t.Measurer, t.Font, text));
}
} // namespace

QFont SurveyFont() {
    QFont f;
    // Nearly every line is Chinese. Naming the CJK face the program installs
    // spares each text run the system's fallback search, which was a fifth of
    // an events page's cost; where Tahoma is missing it also draws the Latin.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(10);
    return f;
}

int SurveyRowHeight(const TWrappingTextMeasurer& measurer, const QFont& font) {
    const int h = int(MeasureTextHeight(measurer, font, QStringLiteral("该")));
    // The height plus a third by integer division: 15 gives 20.
    return h + h / 3;
}

QImage PaintSurveyTitle(const TSurveyText& t, const QString& title, int width) {
    // Measured at width less 20, plus 10: two wrapped lines of 17 pixels give 44.
    const int h = int(t.Measurer.WrappedHeight(t.Font, title, width - 20)) + 10;
    QImage image = WhiteImage(width, h);
    QPainter p(&image);
    p.setFont(t.Font);
    p.setPen(Qt::black);
    p.drawText(QRect(11, 0, width - 22, h), Qt::AlignCenter | Qt::TextWordWrap, title);
    return image;
}

QImage PaintSurveyLabels(const TSurveyText& t, const QList<TSurveyLabel>& labels, int width) {
    QImage image = WhiteImage(width, t.RowH + 10);
    QPainter p(&image);
    p.setFont(t.Font);
    int x = 10;
    for (const TSurveyLabel& l : labels) {
        // Boxes are never wrapped; labels past the image width fall outside it.
        const int w = TextWidth(t, l.Name);
        const QRect box(x, 5, w + 10, t.RowH);
        p.setPen(kGrey);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.fillRect(box.adjusted(1, 1, -1, -1), QColor::fromRgba(SurveyLabelColor(l.Effect)));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, l.Name);
        x += w + 20;
    }
    return image;
}

QImage PaintSurveyEvents(const TSurveyText& t, const QList<TSurveyEvent>& events, int width) {
    // The date and kind columns take the width of sample texts; the content column starts at c.
    const int w1 = TextWidth(t, QStringLiteral("A2020-08-01AA"));
    const int w2 = TextWidth(t, QStringLiteral("A增减持计划AA"));
    const int c = w1 + w2 + 10;
    // At least 10 pixels, so a very narrow width still wraps to something.
    const int column = qMax(10, width - c);
    std::vector<std::unique_ptr<TWrappedText>> contents;
    contents.reserve(size_t(events.size()));
    float sum = 0;
    for (const TSurveyEvent& e : events) {
        contents.push_back(t.Measurer.Wrap(t.Font, e.Content, column));
        // Each height is cut to int before summing, so the image height matches the int steps of
        // the draw loop.
        sum += float(int(contents.back()->Height()));
    }
    QImage image = WhiteImage(width, int(sum + 10));
    QPainter p(&image);
    p.setFont(t.Font);
    p.setPen(Qt::black);
    int y = 5;
    for (int i = 0; i < events.size(); ++i) {
        const TSurveyEvent& e = events[i];
        // Only the first ten characters of the date are drawn, in one row at the top of each
        // event; the row advances by the content's height alone.
        p.drawText(QRect(10, y, w1, t.RowH), Qt::AlignLeft | Qt::AlignVCenter, e.NoticeDate.left(10));
        p.drawText(QRect(w1 + 10, y, w2, t.RowH), Qt::AlignLeft | Qt::AlignVCenter, e.EventType);
        const TWrappedText& content = *contents[size_t(i)];
        content.Draw(p, QPointF(c, y));
        y += int(content.Height());
    }
    return image;
}

TIncomeMapLayout PaintSurveyIncomeMap(QImage& image, const TSurveyText& t, const QList<TMapCol>& chart,
                                      int timeType) {
    const int hYear = int(MeasureTextHeight(t.Measurer, t.Font, QStringLiteral("年")));
    const int l = TextWidth(t, IncomeMapMaxText(chart));
    // All geometry comes from LayoutIncomeMap, with the widest value's width and the year height
    // as inputs.
    TIncomeMapLayout layout = LayoutIncomeMap(chart, image.width(), image.height(), l, hYear, timeType);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(t.Font);
    const QRect& plot = layout.Plot;
    p.setPen(Qt::black);
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.top() + plot.height());
    p.drawLine(plot.left(), layout.Baseline, plot.left() + plot.width(), layout.Baseline);
    for (const TIncomeAxisLabel& a : std::as_const(layout.AxisLabels)) {
        p.setPen(Qt::black);
        p.drawText(a.Box, Qt::AlignCenter, a.Text);
        // A negative LineY means a label with no dashed grid line.
        if (a.LineY >= 0) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawLine(plot.left(), a.LineY, plot.left() + plot.width(), a.LineY);
        }
    }
    p.setPen(Qt::black);
    for (const TIncomeYearLabel& y : std::as_const(layout.Years))
        p.drawText(y.Box, Qt::AlignCenter, QString::number(y.Year));
    for (const TIncomeBar& b : std::as_const(layout.Bars))
        p.fillRect(b.Box, QColor::fromRgba(b.Color));
    return layout;
}
