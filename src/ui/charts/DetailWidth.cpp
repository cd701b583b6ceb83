#include "ui/charts/DetailWidth.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
float Width(const QFont& font, const char16_t* text) {
    return float(QFontMetricsF(font).horizontalAdvance(QString::fromUtf16(text)));
}
} // namespace

float DetailValueGap(const QFont& font) {
    return Width(font, u"  ");
}

int DetailWindowWidth(const QFont& font, const QFont& fontB, const QFont& fontNum) {
    const float gap = DetailValueGap(font);
    const float label = Width(font, u"流通值");
    // The widest texts each box takes: a market value of a very large
    // company, a price and a volume of the order book and the trades.
    const float value = Width(font, u"88888.88亿");
    const float bookCell = std::max(Width(font, u"8888.88"), Width(font, u"88888888"));
    const float tradeCell = std::max(Width(fontNum, u"8888.88"), Width(fontNum, u"8888888"));
    const float head = std::max(Width(fontB, u"国国国国"), Width(fontB, u"8888.88"));
    const float tradeFixed = Width(font, u"15:00:00") + 2 * Width(font, u"B");
    const float needs[] = {
        Width(font, u"流通值  1803.93亿  总市值  2227.09亿"),
        2 * (10 + label + value + 2 * gap),          // detail: label, value, label, value
        20 + label + 2 * (bookCell + 2 * gap),       // order book: label, price, quantity
        20 + tradeFixed + 2 * (tradeCell + 2 * gap), // trades: time, price, quantity, tag
        2 * (10 + head + 2 * gap),                   // basic: name | code, price | change
    };
    return int(std::ceil(*std::max_element(std::begin(needs), std::end(needs))));
}
