/*
 * Paints one row of the sector movement table for the grid's custom draw and reports the height
 * the row takes through vHight. The time and name on the title line are measured with a one-line
 * font measurer, so they can sit side by side. The message is measured on a 32-bit premultiplied
 * ARGB image and then drawn into exactly the box it measured, so the reported height matches what
 * was painted.
 */
#include "ui/overview/BKYDRowPaint.h"

#include "core/boards/DataRec.h"
#include "core/settings/Settings.h"
#include "ui/boards/QuillGrid.h"
#include "ui/ticker/GridColors.h"
#include "ui/ticker/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {
const TFontTextMeasurer kMeasurer;

QRectF WrappedBox(const QFont& font, const QRectF& layout, const QString& text) {
    static const QImage surface(100, 100, QImage::Format_ARGB32_Premultiplied);
    return QFontMetricsF(font, &surface)
        .boundingRect(layout, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}
} // namespace

void PaintBKYDRow(TQuillGrid* vGrid, QPainter& p, const TDataRec* rec, const QRectF& r, bool vSelected,
                  int& vHight) {
    const auto s = Settings();
    const float rowH = vGrid->RowHeight();
    const QColor fore = ColorAtAlpha(s->ForeColor, s->ForeAlpha);
    // Only the title line takes the bold font of a selected row; the message below always uses the
    // regular font, so selecting a row never changes its wrapped height.
    const QFont& font = vSelected ? vGrid->BFont() : vGrid->Font();
    p.setFont(font);

    const QString time = rec->Value(QStringLiteral("Time"));
    const float timeW = MeasureTextWidth(kMeasurer, font, time);
    p.setPen(fore);
    p.drawText(QRectF(r.x(), r.y(), timeW, rowH), Qt::AlignCenter | Qt::TextDontClip, time);

    const QString name = rec->Value(QStringLiteral("BKName"));
    const bool rising = rec->Value(QStringLiteral("BkYiDongType")) == QLatin1String("1");
    p.setPen(ColorAtAlpha(rising ? s->rise : s->fall, s->ForeAlpha));
    // The name starts 10 pixels after the time's measured width, truncated to a whole pixel.
    p.drawText(QRectF(std::trunc(r.x() + timeW + 10), r.y(), MeasureTextWidth(kMeasurer, font, name), rowH),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, name);

    const QString msg = rec->Value(QStringLiteral("Msg"));
    const QFont& regular = vGrid->Font();
    // A zero-height rectangle at the row's width under the title: boundingRect grows it downward
    // to fit every wrapped line of the message.
    const QRectF box = WrappedBox(regular, QRectF(r.x(), r.y() + rowH, r.width(), 0), msg);
    p.setFont(regular);
    p.setPen(fore);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, msg);
    // Title row plus message, truncated, plus one truncated row for the empty line; e.g. rowH 18.6
    // and a box 37.2 high give trunc(55.8) = 55, plus 18, so 73.
    vHight = int(std::trunc(rowH + box.height()) + std::trunc(rowH));
}
