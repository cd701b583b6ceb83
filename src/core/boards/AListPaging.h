#pragma once
// Page arithmetic of the A-share ranking. The service answers a page past
// the last with an empty list; the window shows the last page instead, and
// Page Down stops there, so one Page Up always goes back one page.

#include <algorithm>

// The last 1-based page of total rows; 1 when there are none.
inline int AListLastPage(int total, int pageSize) {
    return pageSize > 0 && total > 0 ? (total + pageSize - 1) / pageSize : 1;
}

// page brought into 1..the last page (total < 0: not known yet, only the lower bound).
inline int ClampAListPage(int page, int total, int pageSize) {
    const int atLeastOne = std::max(1, page);
    return total < 0 ? atLeastOne : std::min(atLeastOne, AListLastPage(total, pageSize));
}
