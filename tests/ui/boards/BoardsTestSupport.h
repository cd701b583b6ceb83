#pragma once
// Shared pieces of the board window tests: a fixed-size text measurer and
// records made from a few fields.

#include "core/boards/ListRecords.h"
#include "ui/ticker/TextMeasurer.h"

#include <QImage>
#include <QRect>

// Every character is 7.4 pixels wide (CJK 12.4) and lines 15.6 high, whatever the font.
class TFixedMeasurer : public TTextMeasurer {
public:
    float Width(const QFont& font, const QString& text) const override;
    float Height(const QFont& font, const QString& text) const override;
};

// A member row with an id, a name, a change and a price against a previous close.
std::unique_ptr<TBKStock> Member(const QString& id, const QString& name, const QString& updown = QString(),
                                 const QString& price = QString(), const QString& last = QString());

// True when some pixel of `area` shows `rgb` (alpha ignored, after un-premultiplying) within `tolerance`.
bool ShowsColour(const QImage& image, const QRect& area, QRgb rgb, int tolerance = 40);
