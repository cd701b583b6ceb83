/*
 * Lays out the revenue/profit bar chart from a list of amount columns, the image size and two
 * measured text sizes. The plot area is fixed first. A scale is then derived from a range that
 * always includes zero, which places the baseline and the axis labels. The columns are walked from
 * last to first, opening a year cell whenever the year changes and placing each bar in a slot of
 * that cell by quarter. The caller only paints the returned rectangles.
 */
#include "core/info/StockSurveyChart.h"

#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace {
// One colour per quarter slot. Slot 1's colour also serves yearly bars and reports that do not end
// on a quarter.
const Argb kQuarterColors[] = {ArgbFromRgb(168, 45, 27), ArgbFromRgb(212, 82, 46), ArgbFromRgb(215, 127, 98),
                               ArgbFromRgb(235, 174, 155)};

// 1..4 for a quarter end, 0 otherwise.
int QuarterSlot(const QString& monthDay) {
    // Compared against the "MM-DD" text of a report date.
    static const char* const kEnds[] = {"03-31", "06-30", "09-30", "12-31"};
    for (int i = 0; i < 4; ++i)
        if (monthDay == QLatin1String(kEnds[i]))
            return i + 1;
    return 0;
}

qint64 MaxAmt(const QList<TMapCol>& cols) {
    // Starting from the first amount rather than 0 keeps an all-loss series' maximum negative;
    // MinAmt does the same for positives.
    qint64 m = cols.isEmpty() ? 0 : cols.first().Amt;
    for (const TMapCol& c : cols)
        m = std::max(m, c.Amt);
    return m;
}

qint64 MinAmt(const QList<TMapCol>& cols) {
    qint64 m = cols.isEmpty() ? 0 : cols.first().Amt;
    for (const TMapCol& c : cols)
        m = std::min(m, c.Amt);
    return m;
}

// Counts changes of year between neighbouring columns, assuming a column order in which each
// year's columns sit together.
int YearCount(const QList<TMapCol>& cols) {
    int n = 0;
    for (int i = 0; i < cols.size(); ++i)
        if (i == 0 || cols[i].year != cols[i - 1].year)
            ++n;
    return n;
}

// The unit character of an amount text ("亿" or "万"), or nothing.
QString UnitOf(const QString& text) {
    if (text.endsWith(QStringLiteral("亿")) || text.endsWith(QStringLiteral("万")))
        return text.right(1);
    return {};
}
} // namespace

QString IncomeMapMaxText(const QList<TMapCol>& cols) {
    return FormatAmountDigits(0, double(MaxAmt(cols)));
}

TIncomeMapLayout LayoutIncomeMap(const QList<TMapCol>& cols, int width, int height, int labelWidth,
                                 int yearHeight, int timeType) {
    TIncomeMapLayout out;
    // The same margin sits above and below the plot, and the lower one holds the year labels.
    const int margin = yearHeight + 10;
    const int px = 10 + labelWidth;
    const int py = margin;
    const int pw = std::max(0, width - 20 - labelWidth);
    const int ph = std::max(0, height - 2 * margin);
    out.Plot = QRect(px, py, pw, ph);
    out.Baseline = py + ph;

    const qint64 maxAmt = MaxAmt(cols), minAmt = MinAmt(cols);
    // Zero is always inside the range, so a single loss or an all-loss
    // series neither divides by zero nor hangs below the image.
    const double range = double(std::max<qint64>(maxAmt, 0)) - double(std::min<qint64>(minAmt, 0));
    if (cols.isEmpty() || range <= 0 || ph <= 0 || pw <= 0)
        return out;
    const double scale = ph / range;
    // A loss lifts the baseline by its scaled size. For max 300, min -100 and ph 200: range 400,
    // scale 0.5, so the baseline sits 50 pixels above the plot's bottom.
    const int b = minAmt < 0 ? py + ph - int(std::trunc(std::fabs(double(minAmt)) * scale)) : py + ph;
    out.Baseline = b;

    const QString maxText = IncomeMapMaxText(cols);
    auto label = [&](const QString& text, double value, bool line) {
        const int y = b - int(std::trunc(value * scale));
        out.AxisLabels.append({text, QRect(10, y - yearHeight / 2, labelWidth, yearHeight), line ? y : -1});
    };
    // The zero label borrows the unit of the top label so that both read alike.
    label(QStringLiteral("0") + UnitOf(maxText), 0, false);
    if (maxAmt > 0) {
        label(maxText, double(maxAmt), true);
        label(FormatAmountDigits(0, double(maxAmt) / 2), double(maxAmt) / 2, true);
    }

    // cols is non-empty past the early return, so YearCount is at least 1.
    const int cw = pw / YearCount(cols);
    // Yearly charts give one bar half a cell wide; otherwise a fifth of the cell leaves room for
    // four quarter slots.
    const int bw = timeType == 1 ? cw / 2 : cw / 5;
    int k = 0, cx = px, slot = 1;
    // Walking from the last column to the first puts the last column leftmost, and years are laid
    // out left to right in that order.
    for (int i = int(cols.size()) - 1; i >= 0; --i) {
        const TMapCol& col = cols[i];
        if (i == cols.size() - 1 || col.year != cols[i + 1].year) {
            cx = k * cw + px;
            ++k;
            out.Years.append({col.year, QRect(cx, py + ph, cw, yearHeight)});
        }
        Argb color = kQuarterColors[0];
        if (timeType == 1) {
            // Outside yearly mode, a report that is not a quarter end keeps the previous slot but
            // takes slot 1's colour.
            slot = 1;
        } else if (const int q = QuarterSlot(col.quarter); q > 0) {
            slot = q;
            color = kQuarterColors[q - 1];
        }
        const double exact = scale * double(col.Amt);
        const int v = int(std::nearbyint(exact)); // the default rounding mode: halves to even
        // Each bar leaves 2 pixels free on both sides of its slot.
        const int x = (slot - 1) * bw + cx + 2;
        const int w = bw - 4;
        if (w <= 0)
            continue;
        // Positive bars end one pixel above the baseline and negative bars start one below. A
        // positive amount that rounds to 0 still gets a 1-pixel bar: scale 0.5 and amount 1 give
        // exact 0.5, which rounds to 0.
        if (v >= 1)
            out.Bars.append({QRect(x, b - v - 1, w, v), color});
        else if (v < 0)
            out.Bars.append({QRect(x, b + 1, w, -v), color});
        else if (exact > 0)
            out.Bars.append({QRect(x, b, w, 1), color});
    }
    return out;
}
