#pragma once
// The company survey's self-drawn areas, each laid out through the text
// measurer and drawn into a white image of the page's width. The window
// holds the images; these functions hold no state, so an area can be drawn
// and timed on its own.

#include "core/info/StockSurveyChart.h"
#include "core/info/StockSurveyReplies.h"
#include "ui/info/WrappingTextMeasurer.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// What the areas are measured and drawn with.
struct TSurveyText {
    const TWrappingTextMeasurer& Measurer;
    QFont Font;
    int RowH = 18; // see SurveyRowHeight
};

// The survey's font, Tahoma 10 points, its Chinese in WenQuanYi Micro Hei.
QFont SurveyFont();
// A line of the labels and events: the height of "该" and a third of it.
int SurveyRowHeight(const TWrappingTextMeasurer& measurer, const QFont& font);

// The summary centred and wrapped into the width less 20; its height is the
// measured height and 10.
QImage PaintSurveyTitle(const TSurveyText& text, const QString& title, int width);
// The labels as boxes in their effect's colour, RowH + 10 high.
QImage PaintSurveyLabels(const TSurveyText& text, const QList<TSurveyLabel>& labels, int width);
// Date, kind and the content wrapped into the column after them; the height
// is the sum of the contents' heights and 10.
QImage PaintSurveyEvents(const TSurveyText& text, const QList<TSurveyEvent>& events, int width);
// The revenue/profit chart into `image` at its size; returns its geometry.
TIncomeMapLayout PaintSurveyIncomeMap(QImage& image, const TSurveyText& text, const QList<TMapCol>& chart,
                                      int timeType);
