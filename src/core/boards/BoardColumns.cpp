/*
 * Defines the column sets of three board tables through one helper that turns narrow string
 * literals into TBoardColumn values. The sector ranking set is built once and shared. The member
 * and A-share sets are built on each call, because the visibility of their pool-tag column depends
 * on usePool.
 */
#include "core/boards/BoardColumns.h"

namespace {
constexpr TColorType Txt = TColorType::cltypTxt;
constexpr TColorType Up0 = TColorType::cltypUpDown0;
constexpr TColorType UpY = TColorType::cltypUpDownY;
constexpr TBoardAlign Near = TBoardAlign::Near;
constexpr TBoardAlign Center = TBoardAlign::Center;
constexpr TBoardAlign Far = TBoardAlign::Far;

// Codes, character types and sort fields are read as Latin-1 and captions as UTF-8, so only
// captions may hold non-ASCII text. lastPrice defaults to false; only the previous-close columns
// pass true.
TBoardColumn Column(const char* code, const char* caption, int chars, const char* charType, TColorType color,
                    TBoardAlign align, bool sort, const char* sortField, bool visible,
                    bool lastPrice = false) {
    return TBoardColumn{QLatin1String(code),
                        QString::fromUtf8(caption),
                        chars,
                        QLatin1String(charType),
                        color,
                        align,
                        sort,
                        QLatin1String(sortField),
                        visible,
                        lastPrice};
}
} // namespace

const std::vector<TBoardColumn>& BKColumns() {
    // Both code columns are sortable but hidden. The two change columns use the cltypUpDown0
    // colour type, and none of these columns has a service sort field.
    static const std::vector<TBoardColumn> columns{
        Column("BKCode", "板块代码", 7, "N", Txt, Near, true, "", false),
        Column("BKName", "板块名称", 5, "C", Txt, Center, false, "", true),
        Column("BKUpDown", "涨跌幅", 6, "N", Up0, Far, true, "", true),
        Column("StockCode", "领涨编码", 6, "N", Txt, Far, true, "", false),
        Column("StockName", "领涨名称", 5, "C", Txt, Center, true, "", true),
        Column("StockUpDown", "涨跌幅", 7, "N", Up0, Far, true, "", true),
    };
    return columns;
}

std::vector<TBoardColumn> BKStockColumns(bool usePool) {
    // Only UpDown and CurPrice sort here, and neither has a service sort field. The ID column
    // stays hidden while the code column is shown, and the hidden previous-close column is the one
    // marked lastPrice.
    return {
        Column("StockID", "ID", 6, "N", Txt, Near, false, "", false),
        Column("StockCode", "代码", 6, "N", Txt, Near, false, "", true),
        Column("StockName", "名称", 4, "C", Txt, Near, false, "", true),
        Column("PoolTag", "股票池", 5, "C", Txt, Center, false, "", usePool),
        Column("UpDown", "涨跌幅", 7, "N", Up0, Far, true, "", true),
        Column("CurPrice", "当前价", 7, "N", UpY, Far, true, "", true),
        Column("Turnover", "换手率", 7, "N", Txt, Far, false, "", true),
        Column("YesterdayLastPrice", "昨收", 7, "N", Txt, Far, false, "", false, true),
    };
}

// Every A-share column except PoolTag carries a service sort field, even those with Sort off, and
// the previous-close column is the only one marked lastPrice.
std::vector<TBoardColumn> AListColumns(bool usePool) {
    // The code column sorts by code: with no sort field its arrow flipped while
    // the order stayed as it was.
    return {
        Column("StockID", "代码", 8, "N", Txt, Center, true, "f12", true),
        Column("StockName", "名称", 5, "C", Txt, Center, false, "f14", true),
        Column("PoolTag", "股票池", 5, "C", Txt, Center, false, "", usePool),
        Column("CurrentPrice", "最新价", 6, "N", Txt, Far, true, "f2", true),
        Column("UpDownAmt", "涨跌额", 6, "N", Txt, Far, true, "f4", true),
        Column("UpDown", "涨跌幅", 6, "N", Up0, Far, true, "f3", true),
        Column("ZF", "振幅", 8, "N", Txt, Far, true, "f7", true),
        Column("DealQty", "量(手)", 8, "N", Txt, Far, true, "f5", true),
        Column("DealAmt", "额(万)", 7, "N", Txt, Far, true, "f6", true),
        Column("YesterdayLastPrice", "昨收", 6, "N", Txt, Far, false, "f18", true, true),
        Column("TodayStartPrice", "今开", 6, "N", Txt, Far, false, "f17", true),
        Column("TopPrice", "最高", 6, "N", Txt, Far, false, "f15", true),
        Column("LowPrice", "最低", 6, "N", Txt, Far, false, "f16", true),
        Column("LB", "量比", 9, "N", Txt, Far, true, "f10", true),
        Column("chg", "换手率", 9, "N", Txt, Far, true, "f8", true),
    };
}
