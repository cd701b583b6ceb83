/*
 * Builds the fixed column catalogue, one TStockField per Add call in call order, and derives the
 * shown columns from a scheme text of field codes joined by ';', read from config.ini when stored.
 * SetShowFieldS resolves codes through FindField, so the catalogue must exist before any scheme is
 * applied. Each scheme change rebuilds the Visible flags and the FShown order together.
 */
#include "core/grid/StockField.h"

#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"

#include <algorithm>

namespace {
// Short aliases keep each Add call of the catalogue on one line.
constexpr TFieldAlign N = TFieldAlign::Near;
constexpr TFieldAlign C = TFieldAlign::Center;
constexpr TFieldAlign F = TFieldAlign::Far;
constexpr TColorType Txt = TColorType::cltypTxt;
constexpr TColorType UpY = TColorType::cltypUpDownY;
constexpr TColorType Up0 = TColorType::cltypUpDown0;
} // namespace

QString DefaultShowFieldS() {
    return QStringLiteral("StockCode;StockName;CurrentPrice;UpDown");
}

QString ShowFieldSchemeKey(int n) {
    return QStringLiteral("ShowFieldType") + QString::number(n);
}

QString ReadShowFieldScheme(int n) {
    const QString text = IniReadString(DataFile(QStringLiteral("config.ini")), QStringLiteral("LastInfo"),
                                       ShowFieldSchemeKey(n), {});
    // A missing key reads as the empty default and so falls back to the default scheme.
    return text.isEmpty() ? DefaultShowFieldS() : text;
}

TStockFieldList::TStockFieldList() {
    // The catalogue must be filled first: with it empty, every code of the default scheme would be
    // unknown and no column shown.
    BuildCatalogue();
    SetShowFieldS(DefaultShowFieldS());
}

// Codes are taken as Latin-1 and captions as UTF-8, so the Chinese caption literals convert
// intact; each field keeps a pointer back to this list.
void TStockFieldList::Add(const char* code, const char* caption, QChar type, TFieldAlign align,
                          TColorType color, int chars) {
    auto f = std::make_unique<TStockField>();
    f->StockFieldList = this;
    f->FieldCode = QString::fromLatin1(code);
    f->Name = QString::fromUtf8(caption);
    f->DataType = type;
    f->Align = align;
    f->ColorType = color;
    f->Maxchars = chars;
    FFields.push_back(std::move(f));
}

void TStockFieldList::BuildCatalogue() {
    Add("StockID", "ID", u'N', N, Txt, 9);
    Add("StockCode", "代号", u'N', C, Txt, 7);
    Add("StockName", "名称", u'C', C, Txt, 5);
    Add("TodayStartPrice", "今开", u'N', F, UpY, 8);
    Add("YesterdayLastPrice", "昨收", u'N', F, UpY, 8);
    Add("CurrentPrice", "当前", u'N', F, UpY, 8);
    Add("TopPrice", "最高", u'N', F, UpY, 8);
    Add("LowPrice", "最低", u'N', F, UpY, 8);
    Add("CurBuyPrice", "竞买价", u'N', F, UpY, 8);
    Add("CurSelPrice", "竞卖价", u'N', F, UpY, 8);
    Add("DealQty", "成交量", u'N', F, Txt, 8);
    Add("DealAmt", "成交额", u'N', F, Txt, 8);
    // Adds ten pairs, for Buy then Sell and levels 1 to 5, a quantity field followed by a price
    // field; side "Buy" with i = 0 gives the codes "Buy1Qty" and "Buy1Price". Quantities use plain
    // text colour, prices colour against the previous close.
    static const char* const numerals[] = {"一", "二", "三", "四", "五"};
    for (const char* side : {"Buy", "Sell"}) {
        // Only the first letter tells the two sides apart.
        const char* word = side[0] == 'B' ? "买" : "卖";
        for (int i = 0; i < 5; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            const QByteArray qty = QByteArray(side) + n + "Qty";
            const QByteArray price = QByteArray(side) + n + "Price";
            const QByteArray qtyCap = QByteArray(word) + numerals[i] + "量";
            const QByteArray priceCap = QByteArray(word) + numerals[i] + "价";
            Add(qty.constData(), qtyCap.constData(), u'N', F, Txt, 6);
            Add(price.constData(), priceCap.constData(), u'N', F, UpY, 8);
        }
    }
    Add("Day", "日期", u'S', F, Txt, 6);
    Add("Time", "时间", u'S', F, Txt, 6);
    Add("UpDown", "升跌幅", u'N', F, Up0, 8);
    Add("UpDownAmt", "升跌额", u'N', F, Up0, 8);
    Add("Turnover", "换手率", u'N', F, Txt, 8);
    Add("PERatio", "市盈率", u'N', F, Txt, 8);
    Add("TopLimitPrice", "涨停价", u'N', F, Txt, 8);
    Add("DownLimitPrice", "跌停价", u'N', F, Txt, 8);
    Add("VolumeRatio", "量比", u'N', F, Txt, 4);
    Add("PriceNetAssetRatio", "市净率", u'N', F, Txt, 5);
    Add("BuyPrice", "成本价", u'N', F, Txt, 8);
    Add("SelPrice", "卖出价", u'N', F, Txt, 8);
    Add("BuyQry", "持有量", u'N', F, Txt, 8);
    Add("Cost", "成本价", u'N', F, Txt, 8);
    Add("P_LAmt", "盈亏", u'N', F, Up0, 10);
    Add("P_LPer", "盈亏率", u'N', F, Up0, 6);
    Add("Note", "备注", u'C', C, Txt, 8);
    Add("PoolsStock", "股票池", u'S', C, Txt, 5);
}

TStockField* TStockFieldList::FindField(const QString& code) const {
    // A linear scan that returns the first field whose code matches exactly.
    for (const auto& f : FFields) {
        if (f->FieldCode == code)
            return f.get();
    }
    return nullptr;
}

bool TStockFieldList::SetShowFieldS(const QString& text) {
    // Whitespace-only text counts as empty; any other text is kept untrimmed, so the comparison
    // below is against the raw text.
    const QString scheme = text.trimmed().isEmpty() ? DefaultShowFieldS() : text;
    if (scheme == FShowFieldS)
        return false;
    FShowFieldS = scheme;
    // Everything is reset first, so a field dropped from the scheme ends hidden.
    FShown.clear();
    for (const auto& f : FFields)
        f->Visible = false;
    // E.g. "StockCode; UpDown;StockCode;Foo" shows StockCode then UpDown: parts are trimmed, Foo
    // is unknown and the repeat fails the Visible check.
    for (const QString& part : scheme.split(u';')) {
        TStockField* f = FindField(part.trimmed());
        if (f && !f->Visible) {
            f->Visible = true;
            FShown.push_back(f);
        }
    }
    // True whenever the text changed, even when the shown columns come out the same.
    return true;
}
