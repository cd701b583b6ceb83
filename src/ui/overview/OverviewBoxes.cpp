/*
 * Builds the overview's text boxes by clearing a TInfoBox and adding text items one after another,
 * each x offset taken from measured text widths at font size s so the items sit side by side at
 * any size. Every fill function runs inside Rebuild, which clears the box between SetLoading(true)
 * and SetLoading(false). Colours come from Settings(): rise, fall or flat by the sign of the
 * figure, with title and fore colours for labels. The Widest* functions return records holding the
 * widest figures each box can show, so their boxes can be filled and measured for the layout.
 */
#include "ui/overview/OverviewBoxes.h"

#include "core/overview/OverviewTexts.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr TBoardAlign Near = TBoardAlign::Near;
constexpr TBoardAlign Far = TBoardAlign::Far;
// The index columns are measured at this size at least, so their texts fit
// at every font size of the settings.
constexpr int kIndexMeasureSize = 10;

// Rise for a positive value, fall for a negative one, flat when SignOf reports zero.
Argb SignColor(const TSettings& c, double v) {
    const int sign = SignOf(v);
    return sign > 0 ? c.rise : sign < 0 ? c.fall : c.flat;
}

// Adds texts one directly after another from x, measured at size s.
class TRun {
public:
    TRun(TInfoBox& box, int x, int y, int s) : FBox(box), FX(x), FY(y), FS(s) {}
    // Each text starts where the previous one ended; the width is truncated to int before FX
    // advances.
    TRun& Add(const QString& text, Argb color) {
        FBox.AddTxt(FX, FY, 0, 0, text, FS, 0, color, Near);
        FX += int(FBox.GetTxtWidth(text, FS));
        return *this;
    }
    int X() const { return FX; }

private:
    TInfoBox& FBox;
    int FX, FY, FS;
};

// Where the second column of the mood rows starts: 150, or further right
// when the first column's widest figures at this size need it.
int MoodColumn(const TInfoBox& box, int s) {
    // The first column's widest content is the limits label, a 10-pixel gap and a count pair as
    // wide as "9999/9999".
    const float first =
        box.GetTxtWidth(QStringLiteral("涨跌停:"), s) + 10 + box.GetTxtWidth(QStringLiteral("9999/9999"), s);
    // Margin 10, first column, gap 10: if the first column measures 163.2, ceil gives 164 and the
    // column starts at 184 instead of 150.
    return std::max(150, 10 + int(std::ceil(first)) + 10);
}

// Rebuilds a box's items in one paint.
template <class F> void Rebuild(TInfoBox& box, F fill) {
    // The clear and every add happen while the box is marked loading, and the mark is lifted only
    // after fill has added all items.
    box.SetLoading(true);
    box.ClearTxt();
    fill();
    box.SetLoading(false);
}
} // namespace

void FillMoodBox(TInfoBox& box, const TMarketMood& m, int s) {
    const auto c = Settings();
    Rebuild(box, [&] {
        const QString title = QStringLiteral("市场热度:");
        // The title uses s + 4, larger than the rows below it.
        box.AddTxt(10, 0, 0, 0, title, s + 4, 0, c->TitleFontColor, Near);
        // The colour compares the unrounded heat: 50.4 reads "50%" but is a rise.
        const Argb heat = m.Heat > 50 ? c->rise : m.Heat < 50 ? c->fall : c->flat;
        // The heat figure is drawn at the fixed size 13, not at s, and starts right after the
        // title measured at its own size.
        box.AddTxt(10 + int(box.GetTxtWidth(title, s + 4)), 0, 0, 0, HeatText(m.Heat), 13, 0, heat, Near);

        const int column = MoodColumn(box, s);
        // The second row starts one title-row height down, since the title row is taller than the
        // others.
        const int y2 = int(box.GetRowH(s + 4));
        const QString upDown = QStringLiteral("涨/跌:");
        box.AddTxt(10, y2, 0, 0, upDown, s, 0, c->ForeColor, Near);
        // The counts start 10 pixels after their label, in rise, fore and fall colours.
        TRun(box, 10 + int(box.GetTxtWidth(upDown, s)) + 10, y2, s)
            .Add(m.RiseCount, c->rise)
            .Add(QStringLiteral("/"), c->ForeColor)
            .Add(m.FallCount, c->fall);
        // Both the stay count here and the broken text on the next row share the column computed
        // from the widest first-column figures.
        box.AddTxt(column, y2, 0, 0, QStringLiteral("平:") + m.StayCount, s, 0, c->flat, Near);

        const int y3 = y2 + int(box.GetRowH(s));
        const QString limits = QStringLiteral("涨跌停:");
        box.AddTxt(10, y3, 0, 0, limits, s, 0, c->ForeColor, Near);
        TRun(box, 10 + int(box.GetTxtWidth(limits, s)) + 10, y3, s)
            .Add(m.LimitUpCount, c->rise)
            .Add(QStringLiteral("/"), c->ForeColor)
            .Add(m.LimitDownCount, c->fall);
        box.AddTxt(column, y3, 0, 0, BrokenText(m), s, 0, c->flat, Near);
    });
}

void FillIndexBox(TInfoBox& box, const std::vector<TIndexRow>& rows, int s) {
    const auto c = Settings();
    // At s = 8 the columns are measured at 10, so they are wider than the text drawn in them; at s
    // = 12 both sizes are 12.
    const int ms = std::max(kIndexMeasureSize, s);
    // Rows are spaced by the height at the drawn size s, not the measured size.
    const int h = int(box.GetRowH(s));
    const int wL = int(box.GetTxtWidth(QStringLiteral("创业:  "), ms));
    const int wP = int(box.GetTxtWidth(QStringLiteral(" 99999.99 "), ms));
    const int wC = int(box.GetTxtWidth(QStringLiteral(" 99.99% "), ms));
    Rebuild(box, [&] {
        for (size_t k = 0; k < rows.size(); ++k) {
            const TIndexRow& r = rows[k];
            const int y = int(k) * h;
            // A row without a change is missing, not flat: no colour.
            const Argb sign = r.HasChange ? SignColor(*c, r.Change) : c->ForeColor;
            // Label, value and change each sit in a fixed-width column and are aligned to its far
            // edge, so the columns line up from row to row.
            box.AddTxt(10, y, wL, 0, IndexLabel(r.Name), s, 0, c->ForeColor, Far);
            box.AddTxt(wL + 10, y, wP, 0, r.Value, s, 0, sign, Far);
            box.AddTxt(wL + wP + 10, y, wC, 0, IndexChangeText(r), s, 0, sign, Far);
            // Rows without breadth figures end after the change column.
            if (!r.HasBreadth())
                continue;
            // Breadth starts after the 10-pixel margin, the three column widths and a 10-pixel
            // gap.
            int x = wL + wP + wC + 20;
            const std::pair<QString, Argb> breadth[] = {{r.Up, c->rise},
                                                        {QStringLiteral("/"), c->TitleFontColor},
                                                        {r.Down, c->fall},
                                                        {QStringLiteral("/"), c->TitleFontColor},
                                                        {r.Flat, c->flat}};
            for (const auto& [text, color] : breadth) {
                // Each piece is measured at ms but drawn at s, so below size 10 the pieces are
                // spaced slightly wider than their text.
                const int w = int(box.GetTxtWidth(text, ms));
                box.AddTxt(x, y, w, 0, text, s, 0, color, Near);
                x += w;
            }
        }
    });
}

void FillAmtWayBox(TInfoBox& box, const TNorthbound& flows, int s) {
    const auto c = Settings();
    Rebuild(box, [&] {
        // Two rows in fixed order: Shanghai first, then Shenzhen.
        const std::pair<QString, double> rows[] = {{QStringLiteral("沪港通北向:"), flows.Shanghai},
                                                   {QStringLiteral("深港通北向:"), flows.Shenzhen}};
        int y = 0;
        for (const auto& [title, amount] : rows) {
            box.AddTxt(10, y, 0, 0, title, s, 0, c->TitleFontColor, Near);
            // The amount starts 10 pixels after its title and takes its colour from its sign.
            box.AddTxt(int(box.GetTxtWidth(title, s)) + 10, y, 0, 0, AmtText(amount), s, 0,
                       SignColor(*c, amount), Near);
            y += int(box.GetRowH(s));
        }
    });
}

void FillLoadingBox(TInfoBox& box, int s) {
    const auto c = Settings();
    const QString loading = QStringLiteral("加载中...");
    // Far-aligned in their measured width, the two stand side by side.
    const int second = std::max(80, 10 + int(box.GetTxtWidth(loading, s)) + 10);
    Rebuild(box, [&] {
        box.AddTxt(10, 10, 0, 0, loading, s, 0, c->flat, Far);
        box.AddTxt(second, 10, 0, 0, loading, s, 0, c->flat, Far);
    });
}

TMarketMood WidestMood() {
    TMarketMood m;
    m.Heat = 100;
    // Four-digit counts and three-digit limit counts are taken as the widest these rows show.
    m.RiseCount = m.FallCount = m.StayCount = QStringLiteral("9999");
    m.LimitUpCount = m.LimitDownCount = m.BrokenCount = QStringLiteral("999");
    m.BrokenRatio = 99.99;
    return m;
}

std::vector<TIndexRow> WidestIndexes() {
    TIndexRow r;
    r.Name = QStringLiteral("创业板指");
    r.Market = QStringLiteral("0");
    r.Value = QStringLiteral("99999.99");
    r.Change = -99.99;
    r.Up = r.Down = r.Flat = QStringLiteral("9999");
    // Six identical rows, one for each index.
    return std::vector<TIndexRow>(6, r);
}

TNorthbound WidestNorthbound() {
    // Both flows are negative and have the most digits, so the minus sign is counted in the width.
    return TNorthbound{-9999999.99, -9999999.99};
}
