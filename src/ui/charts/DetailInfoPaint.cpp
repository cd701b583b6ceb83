// The detail window's drawing: four blocks into one ARGB image.

#include "core/detail/DetailFigures.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/UpDownColor.h"
#include "ui/charts/DetailInfo.h"
#include "ui/charts/DetailWidth.h"
#include "ui/ticker/GridColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Draws the blocks top-down; each block advances y.
class TDetailPainter {
public:
    // Holds references to the painter and the record, so it must not outlive the Paint call that
    // creates it. Alpha applies to every text colour it draws.
    TDetailPainter(QPainter& p, const TStockRec& rec, float w, float h, float hB, int alpha)
        : P(p), Rec(rec), W(w), H(h), HB(hB), Alpha(alpha) {}

    QColor Fore() const { return ColorAtAlpha(Settings()->ForeColor, Alpha); }
    // Colours a value as GetStockFieldColor rules for the named field of this record.
    QColor Field(const QString& name) const { return ColorAtAlpha(GetStockFieldColor(Rec, name), Alpha); }

    // Vertical centring is always added. TextDontClip lets text wider than its box spill out, so
    // the box mostly decides where the alignment anchors the text.
    void Text(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align) {
        P.setFont(font);
        P.setPen(color);
        P.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextDontClip, text);
    }

    float Width(const QFont& font, const QString& text) const {
        return float(QFontMetricsF(font).horizontalAdvance(text));
    }

    // Draws the bold name over the left half and the code over the right half. Below, the right
    // half has the change in percent and the change amount, and the left half has the current
    // price level with the first of those two rows.
    void Basic(const QFont& font, const QFont& fontB, const QFont& fontNum, const QFont& fontNumB) {
        Text(QRectF(10, Y, W / 2 - 10, HB), Rec.StockName, fontB, Fore(), Qt::AlignHCenter);
        Text(QRectF(W / 2, Y, W / 2 - 10, HB), Rec.StockCode, fontB, Fore(), Qt::AlignHCenter);
        Y += HB + HB / 7;
        const float y1 = Y;
        // The percent number is drawn without its sign, and the "%" is added just after it in the
        // same colour. "+2.35%" becomes "+2.35". With W = 300 and a number 40 wide, numX = 150 +
        // (150 − 40) / 2 = 205, which centres the number in the right half.
        const QString percent = QString(Rec.UpDown).remove(QLatin1Char('%'));
        const float numW = Width(fontNum, percent);
        const float numX = W / 2 + (W / 2 - numW) / 2;
        const QColor upDown = Field(QStringLiteral("UpDown"));
        Text(QRectF(numX, Y, numW, H), percent, fontNum, upDown, Qt::AlignLeft);
        Text(QRectF(numX + numW, Y, Width(fontNum, QStringLiteral("%")) + 2, H), QStringLiteral("%"), fontNum,
             upDown, Qt::AlignLeft);
        Y += H;
        // This box ends where the percent number ends, so the amount's right edge lines up under
        // the number.
        Text(QRectF(W / 2, Y, numX + numW - W / 2, H), Rec.UpDownAmt, font,
             Field(QStringLiteral("UpDownAmt")), Qt::AlignRight);
        Y += H + H / 7;
        const float priceH = float(QFontMetricsF(fontNumB).height());
        // Drawn last at the saved y1, so it sits beside the two right-hand rows. Its box height is
        // the large numeric font's line height.
        Text(QRectF(0, y1, W / 2, priceH), Rec.CurrentPrice, fontB, Field(QStringLiteral("CurrentPrice")),
             Qt::AlignHCenter);
    }

    // A null field name draws the value in the text colour; otherwise the value takes that field's
    // colour.
    struct TDetailRow {
        const char16_t* LeftLabel;
        QString LeftValue;
        const char* LeftField; // coloured by this field, or null for the text colour
        const char16_t* RightLabel;
        QString RightValue;
        const char* RightField;
    };

    void Detail(const QFont& font) {
        const TStockRec& r = Rec;
        const std::array<TDetailRow, 9> rows{{
            {u"今　开", r.TodayStartPrice, "TodayStartPrice", u"昨　收", r.YesterdayLastPrice, nullptr},
            {u"最　高", r.TopPrice, "TopPrice", u"最　低", r.LowPrice, "LowPrice"},
            {u"成交量", r.DealQty, nullptr, u"成交额", r.DealAmt, nullptr},
            {u"换手率", r.Turnover, nullptr, u"市盈率", r.PERatio, nullptr},
            {u"流通值", r.BSMarketValue, nullptr, u"总市值", r.TotalMarketValue, nullptr},
            {u"涨停价", r.TopLimitPrice, "TopLimitPrice", u"跌停价", r.DownLimitPrice, "DownLimitPrice"},
            {u"外盘手", QtyAmountText(r.OutQty), nullptr, u"委　比", OrderRatioText(r), nullptr},
            {u"内盘手", QtyAmountText(r.InQty), nullptr, u"委　差", OrderDiffText(r), nullptr},
            {u"市净率", r.PriceNetAssetRatio, nullptr, u"量　比", r.VolumeRatio, nullptr},
        }};
        // Every label is three characters, two of them padded with an ideographic space, and the
        // width of "流通值" is used as the label column for all of them.
        const float a = Width(font, Str(u"流通值"));
        // A value ends a gap before the next label (the window is wide enough).
        const float valueW = W / 2 - 10 - a - DetailValueGap(font);
        const auto colour = [this](const char* field) {
            return field ? Field(QString::fromLatin1(field)) : Fore();
        };
        // The left pair starts at x = 10 and the right pair at W / 2. Values are right-aligned, so
        // each one ends a gap before the next label.
        for (const TDetailRow& row : rows) {
            Text(QRectF(10, Y, a, H), Str(row.LeftLabel), font, Fore(), Qt::AlignHCenter);
            Text(QRectF(a + 10, Y, valueW, H), row.LeftValue, font, colour(row.LeftField), Qt::AlignRight);
            Text(QRectF(W / 2, Y, a, H), Str(row.RightLabel), font, Fore(), Qt::AlignHCenter);
            Text(QRectF(W / 2 + a, Y, valueW, H), row.RightValue, font, colour(row.RightField),
                 Qt::AlignRight);
            Y += H + H / 7;
        }
    }

    void BookRow(const QFont& font, float a, const QString& label, const QString& price,
                 const QString& priceField, const QString& qty) {
        // Two equal columns share the space after the label. With W = 320 and a = 36, colW = 132,
        // and the quantity box spans x = 178 to 310. The price box is shortened by the gap so it
        // stays clear of the quantity.
        const float colW = (W - 20 - a) / 2;
        Text(QRectF(10, Y, a, H), label, font, Fore(), Qt::AlignHCenter);
        Text(QRectF(a + 10, Y, colW - DetailValueGap(font), H), price, font, Field(priceField),
             Qt::AlignRight);
        Text(QRectF(a + 10 + colW, Y, colW, H), qty, font, Fore(), Qt::AlignRight);
        Y += H + H / 7;
    }

    void Book(const QFont& font) {
        const TStockRec& r = Rec;
        const float a = Width(font, Str(u"流通值"));
        // Sell levels are listed from 5 down to 1, so the best ask sits just above the separator
        // and the best bid just below it.
        const std::array<std::pair<QString, QString>, 5> sells{{{r.Sell5Price, r.Sell5Qty},
                                                                {r.Sell4Price, r.Sell4Qty},
                                                                {r.Sell3Price, r.Sell3Qty},
                                                                {r.Sell2Price, r.Sell2Qty},
                                                                {r.Sell1Price, r.Sell1Qty}}};
        const std::array<std::pair<QString, QString>, 5> buys{{{r.Buy1Price, r.Buy1Qty},
                                                               {r.Buy2Price, r.Buy2Qty},
                                                               {r.Buy3Price, r.Buy3Qty},
                                                               {r.Buy4Price, r.Buy4Qty},
                                                               {r.Buy5Price, r.Buy5Qty}}};
        const std::array<const char16_t*, 5> digits{u"一", u"二", u"三", u"四", u"五"};
        for (int i = 0; i < 5; ++i) {
            const int level = 5 - i;
            BookRow(font, a, Str(u"卖　") + Str(digits[size_t(level - 1)]), sells[size_t(i)].first,
                    QStringLiteral("Sell%1Price").arg(level), sells[size_t(i)].second);
        }
        // The separator and the third of a line after it are the h/3 counted in
        // TDetailLayout::Block(3).
        P.setPen(QPen(Fore(), 1));
        P.drawLine(QPointF(10, Y), QPointF(W - 10, Y));
        Y += H / 3;
        for (int i = 0; i < 5; ++i)
            BookRow(font, a, Str(u"买　") + Str(digits[size_t(i)]), buys[size_t(i)].first,
                    QStringLiteral("Buy%1Price").arg(i + 1), buys[size_t(i)].second);
    }

    void Trades(const QFont& font, const QFont& fontNum) {
        // The time column is as wide as "15:00:00" and the tag column is twice the width of "B";
        // the price and quantity share what is left.
        const float t = Width(font, QStringLiteral("15:00:00"));
        const float k = 2 * Width(font, QStringLiteral("B"));
        const float colW = (W - 20 - t - k) / 2;
        // One row per entry in the record's trade list. The price, quantity and tag all take the
        // colour for that entry's tag.
        for (const TBSDetail& d : Rec.BSDetail) {
            const QColor c = Field(d.Tag);
            // Keeps the last eight characters, the length of the "15:00:00" pattern the column was
            // sized for.
            Text(QRectF(10, Y, t, H), d.Time.right(8), font, Fore(), Qt::AlignHCenter);
            Text(QRectF(t + 10, Y, colW - DetailValueGap(font), H), d.Price, fontNum, c, Qt::AlignRight);
            Text(QRectF(t + 10 + colW, Y, colW, H), d.Qty, fontNum, c, Qt::AlignRight);
            Text(QRectF(t + 10 + 2 * colW, Y, k, H), d.Tag, fontNum, c, Qt::AlignRight);
            Y += H + H / 7;
        }
    }

    QPainter& P;
    const TStockRec& Rec;
    float W, H, HB;
    int Alpha;
    // Starts at the 10-pixel top margin; each block moves Y down past its rows.
    float Y = 10;
};

} // namespace

void TFDetailInfo::Paint() {
    if (!isVisible())
        return;
    // With no security chosen, the window takes the grid's current one. This is done inline,
    // because calling SetStockID would call Paint again. If the grid has none either, nothing is
    // drawn.
    if (FStockID.isEmpty()) {
        // Taken through SetStockID's path so the cycle's fallback follows it.
        TStockGridModel* grid = FGrid ? FGrid() : nullptr;
        const QString current = grid ? grid->GetCurStock() : QString();
        if (current.isEmpty())
            return;
        FStockID = current;
        FList.SetCurStockID(current);
    }
    // Must come before the size is computed, because both the width and the height are taken from
    // the fonts' metrics.
    UpdateFonts();
    const int width = DetailWindowWidth(FFonts.Font, FFonts.FontB, FFonts.FontNum);
    const int height = FLayout.Height(FShown);

    TStockRec rec;
    const bool held = CopyShownRecord(FList, FStockID, rec);
    // When the list lacks the security, the lookup decides the state. If the lookup already
    // reports Ready, the record is copied again from the list.
    FState = held ? TLookupState::Ready : FLookup.Ensure(FStockID);
    if (FState == TLookupState::Ready && !held)
        CopyShownRecord(FList, FStockID, rec);

    // Each side is at least 1, so the image is never null even with every block hidden.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorAtAlpha(Settings()->BackColor, Settings()->BackAlpha));
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        if (FState == TLookupState::Ready)
            PaintRecord(p, rec, width);
        else
            PaintState(p, width,
                       FState == TLookupState::Loading ? Str(u"正在读取行情…") : Str(u"无此证券的行情数据"));
    }
    // The window follows the image, so hiding a block makes it shorter.
    if (size() != image.size())
        resize(image.size());
    PaintToForm(image);
}

void TFDetailInfo::PaintRecord(QPainter& p, const TStockRec& rec, int width) {
    // Blocks keep a fixed order, and hidden ones are skipped so the shown ones close up. With only
    // blocks 1 and 4 shown, the trades sit directly under the basic block.
    TDetailPainter d(p, rec, float(width), FLayout.h, FLayout.hB, Settings()->ForeAlpha);
    if (FShown[0])
        d.Basic(FFonts.Font, FFonts.FontB, FFonts.FontNum, FFonts.FontNumB);
    if (FShown[1])
        d.Detail(FFonts.Font);
    if (FShown[2])
        d.Book(FFonts.Font);
    if (FShown[3])
        d.Trades(FFonts.Font, FFonts.FontNum);
}

void TFDetailInfo::PaintState(QPainter& p, int width, const QString& text) {
    // An empty record is used because only the text colour is needed here. The security's code
    // goes in the bold title row, with the status line below it at the same spacing Basic uses.
    TStockRec empty;
    TDetailPainter d(p, empty, float(width), FLayout.h, FLayout.hB, Settings()->ForeAlpha);
    d.Text(QRectF(10, 10, width - 20, FLayout.hB), FStockID, FFonts.FontB, d.Fore(), Qt::AlignHCenter);
    d.Text(QRectF(10, 10 + FLayout.hB + FLayout.hB / 7, width - 20, FLayout.h), text, FFonts.Font, d.Fore(),
           Qt::AlignHCenter);
}
