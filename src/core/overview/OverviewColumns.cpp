/*
 * Builds the three fixed column lists of the overall view once each, as function-local statics
 * handed out by const reference, so every caller shares the same vectors for the life of the
 * program. A file-local helper turns each row's short arguments into a TBoardColumn and sets its
 * eighth and tenth members to an empty string and false for every column.
 */
#include "core/overview/OverviewColumns.h"

namespace {
constexpr TColorType Txt = TColorType::cltypTxt;
constexpr TColorType Up0 = TColorType::cltypUpDown0;
constexpr TBoardAlign Near = TBoardAlign::Near;
constexpr TBoardAlign Center = TBoardAlign::Center;
constexpr TBoardAlign Far = TBoardAlign::Far;

// Code and character type are ASCII words and go in as Latin-1. The caption is Chinese text and is
// decoded from UTF-8, so the literal must reach the helper as UTF-8 bytes.
TBoardColumn Column(const char* code, const char* caption, int chars, const char* charType, TColorType color,
                    TBoardAlign align, bool sort, bool visible) {
    return TBoardColumn{QLatin1String(code),
                        QString::fromUtf8(caption),
                        chars,
                        QLatin1String(charType),
                        color,
                        align,
                        sort,
                        QString(),
                        visible,
                        false};
}
} // namespace

const std::vector<TBoardColumn>& OverviewSectorColumns() {
    // In the sector table, the two code columns are kept but hidden, and the sector name is the
    // only column that can't be sorted.
    static const std::vector<TBoardColumn> columns{
        Column("SN", "序", 3, "N", Txt, Far, true, true),
        Column("BKCode", "板块代码", 7, "N", Txt, Near, true, false),
        Column("BKName", "板块名称", 5, "C", Txt, Center, false, true),
        Column("BKUpDown", "涨跌幅", 7, "N", Up0, Far, true, true),
        Column("StockCode", "领涨编码", 6, "N", Txt, Far, true, false),
        Column("StockName", "领涨名称", 5, "C", Txt, Center, true, true),
        Column("StockUpDown", "涨跌幅", 7, "N", Up0, Far, true, true),
    };
    return columns;
}

const std::vector<TBoardColumn>& OverviewCountColumns() {
    // LDCount gets the up/down colour type, while LKCount and the movement count stay in plain
    // text colour.
    static const std::vector<TBoardColumn> columns{
        Column("SN", "序", 3, "N", Txt, Far, true, true),
        Column("StockName", "股票名称", 5, "C", Txt, Center, false, true),
        Column("YDCount", "异动次数", 10, "N", Txt, Far, true, true),
        Column("LDCount", "利多", 7, "N", Up0, Far, true, true),
        Column("LKCount", "利空", 7, "N", Txt, Far, true, true),
    };
    return columns;
}

const std::vector<TBoardColumn>& OverviewMessageColumns() {
    // The message table has a single 48-character column.
    static const std::vector<TBoardColumn> columns{
        Column("Msg", "信息", 48, "C", Txt, Center, true, true),
    };
    return columns;
}
