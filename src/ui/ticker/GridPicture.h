#pragma once
// The ticker grid's picture as a list of drawing steps: the background, the
// bands and flashes, the marker lines and the texts, in the order a paint
// made them. A paint records it from the model and the quotes; every expose
// of the window draws it again. It costs a few hundred bytes per row where
// an image of the window costs four bytes per pixel, and it holds no
// pointer into the model, so it stays valid however the model changes
// before the next paint.

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <variant>
#include <vector>

class QPainter;
class TTextCache;

class TGridPicture {
public:
    // Starts a new picture of a window of this size on this background.
    void Begin(QSize size, const QColor& back);
    bool IsEmpty() const { return FSize.isEmpty(); }
    QSize Size() const { return FSize; }

    void Fill(const QRectF& rect, const QColor& colour);
    // Whole pixels, no soft edges: the cheap fill when every row flashes.
    void Fill(const QRect& rect, const QColor& colour);
    void Line(const QLineF& line, const QPen& pen);
    // One line of text as TTextCache::Draw places it, in the bold or regular font.
    void Text(const QRectF& rect, int flags, bool bold, const QColor& colour, const QString& text);

    // Fills the background in the painter's composition mode, then draws
    // everything else as source over.
    void Draw(QPainter& p, TTextCache& regular, TTextCache& bold) const;

private:
    struct TFill {
        QRectF Rect;
        QColor Colour;
    };
    struct TPixelFill {
        QRect Rect;
        QColor Colour;
    };
    struct TLine {
        QLineF Line;
        QPen Pen;
    };
    struct TText {
        QRectF Rect;
        int Flags;
        bool Bold;
        QColor Colour;
        QString Text;
    };
    using TStep = std::variant<TFill, TPixelFill, TLine, TText>;

    QSize FSize;
    QColor FBack;
    std::vector<TStep> FSteps;
};
