#pragma once
// The simulated market's sectors: every A-share belongs to the industry
// sector of its industry, to one region and to one to three concepts. The
// table is a pure function of the model's securities, so every request sees
// the same sectors with the same members.

#include "marketsim/MarketModel.h"

#include <QString>
#include <vector>

namespace marketsim {

enum class SectorKind { Industry, Concept, Region };

struct SimSector {
    QString code; // BK and four digits
    QString name;
    SectorKind kind = SectorKind::Industry;
    std::vector<const SimSecurity*> members; // in the model's order
};

class SectorTable {
public:
    explicit SectorTable(const MarketModel& model);
    const std::vector<SimSector>& sectors() const { return FSectors; }
    // By code, letters in any case; nullptr when there is none.
    const SimSector* find(const QString& code) const;

private:
    std::vector<SimSector> FSectors;
};

// "HY", "GN" and "DY", as the sector-list query names the kinds; false for anything else.
bool SectorKindOf(const QString& letters, SectorKind& kind);

} // namespace marketsim
