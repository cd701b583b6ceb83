#pragma once
// The columns of the sector ranking, sector members and A-share ranking
// tables. The windows add them to their tables; the commands print the
// visible ones, so both show the same rows.

#include "core/grid/StockField.h"

#include <QString>
#include <vector>

enum class TBoardAlign { Near, Center, Far };

struct TBoardColumn {
    QString Code; // the record's Value name
    QString Caption;
    int MaxChars = 0;
    QString CharType; // "C", "N" or other
    TColorType ColorType = TColorType::cltypTxt;
    TBoardAlign Align = TBoardAlign::Near;
    bool Sort = false;
    QString SortField; // the service's sort field of a title click
    bool Visible = true;
    bool LastPrice = false; // the previous-close column
};

const std::vector<TBoardColumn>& BKColumns();
// "PoolTag" is visible only when usePool is on.
std::vector<TBoardColumn> BKStockColumns(bool usePool);
std::vector<TBoardColumn> AListColumns(bool usePool);
