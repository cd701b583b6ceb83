#include "ui/ticker/GridPicture.h"

#include "ui/ticker/TextCache.h"

#include <QPainter>
#include <optional>

void TGridPicture::Begin(QSize size, const QColor& back) {
    FSize = size;
    FBack = back;
    FSteps.clear();
}

void TGridPicture::Fill(const QRectF& rect, const QColor& colour) {
    FSteps.emplace_back(TFill{rect, colour});
}

void TGridPicture::Fill(const QRect& rect, const QColor& colour) {
    FSteps.emplace_back(TPixelFill{rect, colour});
}

void TGridPicture::Line(const QLineF& line, const QPen& pen) {
    FSteps.emplace_back(TLine{line, pen});
}

void TGridPicture::Text(const QRectF& rect, int flags, bool bold, const QColor& colour, const QString& text) {
    if (!text.isEmpty())
        FSteps.emplace_back(TText{rect, flags, bold, colour, text});
}

void TGridPicture::Draw(QPainter& p, TTextCache& regular, TTextCache& bold) const {
    if (IsEmpty())
        return;
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The background in the caller's composition mode: source replaces
    // whatever is there in one plain fill, source over lays it on a surface
    // that shows through (a window without a compositor is laid on white).
    p.fillRect(QRect(QPoint(0, 0), FSize), FBack);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Font and pen are set only when they change: most cells of a row share both.
    const TTextCache* font = nullptr;
    std::optional<QColor> textPen;
    for (const TStep& step : FSteps) {
        if (const auto* fill = std::get_if<TFill>(&step)) {
            p.fillRect(fill->Rect, fill->Colour);
        } else if (const auto* pixels = std::get_if<TPixelFill>(&step)) {
            p.fillRect(pixels->Rect, pixels->Colour);
        } else if (const auto* line = std::get_if<TLine>(&step)) {
            p.setPen(line->Pen);
            textPen.reset();
            p.drawLine(line->Line);
        } else if (const auto* text = std::get_if<TText>(&step)) {
            TTextCache& cache = text->Bold ? bold : regular;
            if (font != &cache) {
                p.setFont(cache.Font());
                font = &cache;
            }
            if (textPen != text->Colour) {
                p.setPen(text->Colour);
                textPen = text->Colour;
            }
            cache.Draw(p, text->Rect, text->Flags, text->Text);
        }
    }
    p.restore();
}
