/*
 * Builds the movement table's columns in display order, one column per shown field. The window and
 * the command both take this same list.
 */
#include "core/boards/UnusualColumns.h"

std::vector<TBoardColumn> UnusualColumns(bool usePool) {
    using A = TBoardAlign;
    // Each column is filled from literals: the code and the character type as Latin-1, the caption
    // as UTF-8 because it holds Chinese text, and the width, alignment and visibility as given.
    const auto column = [](const char* code, const char* caption, int chars, const char* type, A align,
                           bool visible) {
        TBoardColumn c;
        c.Code = QLatin1String(code);
        c.Caption = QString::fromUtf8(caption);
        c.MaxChars = chars;
        c.CharType = QLatin1String(type);
        c.Align = align;
        c.Visible = visible;
        return c;
    };
    // Each Code equals a TUnUsual field name, so a cell can be read through TUnUsual::Value.
    return {
        column("Time", "时间", 8, "N", A::Near, true),
        column("StockID", "股票代码", 8, "N", A::Near, false),
        column("StockName", "股票名称", 5, "C", A::Near, true),
        column("PoolTag", "股票池", 5, "C", A::Center, usePool),
        column("UnUsualType", "异动类型", 5, "C", A::Near, true),
        column("UnUsualQry", "异动数量", 8, "N", A::Far, true),
    };
}
