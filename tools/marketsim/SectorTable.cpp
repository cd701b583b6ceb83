/*
 * Builds the simulated sectors once from the model. Region and concept sectors come first, from
 * the fixed name tables; industry sectors are then appended in the order their industries first
 * appear among the A-shares. Membership comes from each security's seed through Draw, so the same
 * model yields the same members. Members are pushed while the securities are walked, which keeps
 * the model's order. find scans the list, and SectorKindOf maps query letters to a kind.
 */
#include "marketsim/SectorTable.h"

#include "marketsim/SimRandom.h"

#include <QHash>

namespace marketsim {

namespace {

// Codes below stay clear of the list service's fixed sectors (BK0596, BK0815-BK0817).
constexpr int kRegionFirst = 145;
// Industries are numbered by first appearance: the first industry met gets BK0420, the second
// BK0421.
constexpr int kIndustryFirst = 420;
// Concept i gets BK(1000+i), so the first concept is BK1000.
constexpr int kConceptFirst = 1000;

const char* const kRegions[] = {
    "北京板块", "上海板块", "天津板块", "重庆板块", "河北板块", "山西板块", "辽宁板块", "吉林板块",
    "黑龙江",   "江苏板块", "浙江板块", "安徽板块", "福建板块", "江西板块", "山东板块", "河南板块",
    "湖北板块", "湖南板块", "广东板块", "海南板块", "四川板块", "贵州板块", "云南板块", "陕西板块",
    "甘肃板块", "青海板块", "内蒙古",   "广西板块", "西藏板块", "宁夏板块", "新疆板块",
};

const char* const kConcepts[] = {
    "人工智能", "新能源车", "芯片概念", "光伏概念", "储能",     "5G概念",   "云计算",     "大数据",
    "工业互联", "国企改革", "一带一路", "数字货币", "锂电池",   "氢能源",   "机器人概念", "半导体概念",
    "医疗器械", "创新药",   "消费电子", "军工概念", "稀土永磁", "数据中心", "物联网",     "信创",
    "智能电网", "无人驾驶", "元宇宙",   "预制菜",   "碳中和",   "专精特新",
};

// Zero-padded to four digits: 7 gives BK0007, 1000 gives BK1000.
QString Code(int number) {
    return QStringLiteral("BK%1").arg(number, 4, 10, QLatin1Char('0'));
}

SimSector Sector(int number, const QString& name, SectorKind kind) {
    return SimSector{Code(number), name, kind, {}};
}

void AddRegions(std::vector<SimSector>& out) {
    for (int i = 0; i < int(std::size(kRegions)); ++i)
        out.push_back(Sector(kRegionFirst + i, QString::fromUtf8(kRegions[i]), SectorKind::Region));
}

void AddConcepts(std::vector<SimSector>& out) {
    for (int i = 0; i < int(std::size(kConcepts)); ++i)
        out.push_back(Sector(kConceptFirst + i, QString::fromUtf8(kConcepts[i]), SectorKind::Concept));
}

} // namespace

SectorTable::SectorTable(const MarketModel& model) {
    AddRegions(FSectors);
    AddConcepts(FSectors);
    static_assert(std::size(kConcepts) <= 64, "concept membership is kept in one 64-bit mask");
    // These offsets hold only because regions and then concepts are added before any industry;
    // reordering AddRegions and AddConcepts would send members to the wrong sectors.
    const size_t regionStart = 0;
    const size_t conceptStart = std::size(kRegions);
    const size_t regionCount = std::size(kRegions);
    const size_t conceptCount = std::size(kConcepts);
    QHash<QString, size_t> industries; // name -> position in FSectors
    for (const SimSecurity& s : model.securities()) {
        if (s.kind != SecKind::AShare)
            continue;
        if (!s.industry.isEmpty()) {
            auto it = industries.find(s.industry);
            if (it == industries.end()) {
                // The position is taken before push_back, so it is the new sector's index.
                it = industries.insert(s.industry, FSectors.size());
                FSectors.push_back(
                    Sector(kIndustryFirst + int(industries.size()) - 1, s.industry, SectorKind::Industry));
            }
            // Members point into the model's own securities, so the model must outlive this table.
            FSectors[*it].members.push_back(&s);
        }
        // Every A-share, with or without an industry, joins one region chosen by its seed.
        FSectors[regionStart + Draw(s.seed, 7001) % regionCount].members.push_back(&s);
        // Draw % 3 gives 0..2, so each share draws one to three concepts.
        const int concepts = 1 + int(Draw(s.seed, 7002) % 3);
        std::uint64_t joined = 0; // a security joins a concept once
        for (int i = 0; i < concepts; ++i) {
            const size_t c = Draw(s.seed, 7003, i) % conceptCount;
            // Two draws can hit the same concept; the bit test keeps the repeat out, so a share
            // can end in fewer concepts than it drew, but never none.
            if (!(joined & (std::uint64_t(1) << c)))
                FSectors[conceptStart + c].members.push_back(&s);
            joined |= std::uint64_t(1) << c;
        }
    }
}

// Linear scan, case-insensitive, so bk0420 finds BK0420.
const SimSector* SectorTable::find(const QString& code) const {
    for (const SimSector& sector : FSectors)
        if (sector.code.compare(code, Qt::CaseInsensitive) == 0)
            return &sector;
    return nullptr;
}

// On false, `kind` is left as it was.
bool SectorKindOf(const QString& letters, SectorKind& kind) {
    const QString up = letters.toUpper();
    if (up == QLatin1String("HY"))
        kind = SectorKind::Industry;
    else if (up == QLatin1String("GN"))
        kind = SectorKind::Concept;
    else if (up == QLatin1String("DY"))
        kind = SectorKind::Region;
    else
        return false;
    return true;
}

} // namespace marketsim
