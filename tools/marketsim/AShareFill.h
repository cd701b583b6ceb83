#pragma once
// The rest of the Shanghai and Shenzhen A-share universe around the written
// table: codes of each board, listed sparsely as the exchanges have filled
// them, with made-up but plausible names. A pure function of the code, so
// every process serves the same universe.

#include "marketsim/SecurityTables.h"

#include <span>
#include <vector>

namespace marketsim {

// Rows for the codes the written table leaves out, in code order; their
// texts live as long as the program.
std::vector<AShareRow> FillAShareUniverse(std::span<const AShareRow> written);

} // namespace marketsim
