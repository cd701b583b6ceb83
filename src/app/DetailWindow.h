#pragma once
// The window-table factory of the quote detail window. It offers the opener
// "ShowDetailInfo" and the command "RebuildDetailLayout", and repaints the
// window after every quote cycle.

#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateDetailInfo(TWindowContext& context);
