#include "marketsim/AShareFill.h"

#include "marketsim/SimRandom.h"

#include <QSet>
#include <QString>
#include <cmath>
#include <deque>
#include <string>

namespace marketsim {

namespace {

// A code block of one board and the share of its codes that are listed,
// roughly as the exchanges have filled them.
struct Board {
    int first;
    int last;
    double listed;
    double priceScale; // growth boards trade dearer
};

const Board kBoards[] = {
    {600000, 605999, 0.28, 1.0}, // Shanghai main board
    {688000, 688999, 0.57, 1.8}, // STAR market
    {1, 3999, 0.37, 1.0},        // Shenzhen main board
    {300000, 301999, 0.67, 1.5}, // ChiNext
};

struct Industry {
    const char* name;
    const char* const* words; // the last word of a company's name in that trade
};

// Every character here is in the pinyin table, read as it stands in the word.
const char* const kElectronics[] = {"电子", "光电", "微电", "半导", "精密", nullptr};
const char* const kComputing[] = {"科技", "信息", "软件", "数据", "网络", "智能", nullptr};
const char* const kMedicine[] = {"医药", "药业", "生物", "制药", "医疗", nullptr};
const char* const kMachinery[] = {"机械", "精工", "装备", "股份", "智造", nullptr};
const char* const kChemicals[] = {"化工", "化学", "新材", "材料", nullptr};
const char* const kPowerGear[] = {"电气", "电源", "新能", "能源", "储能", nullptr};
const char* const kCars[] = {"汽车", "汽配", "动力", nullptr};
const char* const kFood[] = {"食品", "酒业", "乳业", "饮品", nullptr};
const char* const kMetals[] = {"矿业", "铝业", "铜业", "金属", nullptr};
const char* const kBuilding[] = {"建设", "建工", "装饰", nullptr};
const char* const kProperty[] = {"地产", "置业", "发展", nullptr};
const char* const kTransport[] = {"物流", "航运", "快运", nullptr};
const char* const kPower[] = {"电力", "热电", "水电", nullptr};
const char* const kMedia[] = {"传媒", "文化", "影视", nullptr};
const char* const kTelecom[] = {"通信", "通讯", nullptr};
const char* const kAppliances[] = {"电器", "家电", nullptr};
const char* const kTextiles[] = {"纺织", "服饰", nullptr};
const char* const kFarming[] = {"农业", "牧业", "种业", nullptr};
const char* const kTrade[] = {"商业", "百货", nullptr};
const char* const kLightIndustry[] = {"家居", "纸业", "包装", nullptr};
const char* const kEnvironment[] = {"环保", "环境", nullptr};
const char* const kBuildMaterials[] = {"建材", "水泥", nullptr};

const Industry kIndustries[] = {
    {"电子", kElectronics},   {"计算机", kComputing},
    {"医药生物", kMedicine},  {"机械设备", kMachinery},
    {"基础化工", kChemicals}, {"电力设备", kPowerGear},
    {"汽车", kCars},          {"食品饮料", kFood},
    {"有色金属", kMetals},    {"建筑装饰", kBuilding},
    {"房地产", kProperty},    {"交通运输", kTransport},
    {"电力", kPower},         {"传媒", kMedia},
    {"通信", kTelecom},       {"家用电器", kAppliances},
    {"纺织服饰", kTextiles},  {"农林牧渔", kFarming},
    {"商贸零售", kTrade},     {"轻工制造", kLightIndustry},
    {"环保", kEnvironment},   {"建筑材料", kBuildMaterials},
};

// How often each trade turns up, in the order of kIndustries: technology,
// medicine and machinery make up most of the later listings.
const int kIndustryWeights[] = {14, 12, 11, 11, 9, 8, 5, 4, 4, 3, 2, 3, 2, 3, 3, 2, 2, 2, 2, 3, 2, 2};

// Two characters make the front of a name: a trade name of the usual
// auspicious kind, 华润, 金达, 天成 ...
const char16_t kFirst[] = u"华金天恒永宏中新东南西北海长大国泰安和嘉康明光瑞盛万博正信富兴隆";
const char16_t kSecond[] = u"达泰润丰宏盛兴源通瑞科升远利华鼎诚创联辰阳宇星恒德豪力成发顺凯";

std::uint64_t CodeDraw(int code, int salt) {
    return Draw(0x5EC0'DE5EED'0001ULL, code, salt);
}

int PickIndustry(int code) {
    int total = 0;
    for (int w : kIndustryWeights)
        total += w;
    int roll = static_cast<int>(CodeDraw(code, 2) % static_cast<std::uint64_t>(total));
    for (int i = 0; i < static_cast<int>(std::size(kIndustryWeights)); ++i) {
        roll -= kIndustryWeights[i];
        if (roll < 0)
            return i;
    }
    return 0;
}

int WordCount(const char* const* words) {
    int n = 0;
    while (words[n])
        ++n;
    return n;
}

// A name not taken yet: the trade word is fixed by the industry, the front
// moves on through the pairs until one is free.
QString FreeName(int code, const Industry& industry, QSet<QString>& taken) {
    const int words = WordCount(industry.words);
    const int firsts = static_cast<int>(std::size(kFirst)) - 1;
    const int seconds = static_cast<int>(std::size(kSecond)) - 1;
    const int pairs = firsts * seconds;
    const std::uint64_t h = CodeDraw(code, 3);
    const int start = static_cast<int>(h % static_cast<std::uint64_t>(pairs));
    const QString word = QString::fromUtf8(industry.words[(h >> 32) % static_cast<std::uint64_t>(words)]);
    for (int step = 0; step < pairs * words; ++step) {
        const int pair = (start + step) % pairs;
        const QChar a(kFirst[pair / seconds]), b(kSecond[pair % seconds]);
        if (a == b)
            continue;
        const QString tail = step < pairs ? word : QString::fromUtf8(industry.words[step / pairs]);
        const QString name = QString(a) + b + tail;
        if (!taken.contains(name)) {
            taken.insert(name);
            return name;
        }
    }
    return {};
}

QString MarkSpecial(int code, const QString& name) {
    const std::uint64_t h = CodeDraw(code, 4);
    if (h % 100 != 0)
        return name;
    return (h & 0x100 ? QStringLiteral("*ST") : QStringLiteral("ST")) + name;
}

double BasePrice(int code, const Board& board) {
    // Log-normal around 12 yuan, now and then a much dearer one.
    const double z = Normal(CodeDraw(code, 5));
    const double price = 12.0 * board.priceScale * std::exp(0.75 * z);
    return std::max(2.0, std::round(price * 100) / 100);
}

double SharesYi(int code) {
    // Mostly small companies, a few large ones; the newest listings under 0.5.
    return std::round((0.3 + 30.0 * std::pow(Uniform(CodeDraw(code, 6)), 2.5)) * 100) / 100;
}

struct Storage {
    std::deque<std::string> texts;
    const char* keep(const QString& s) { return texts.emplace_back(s.toStdString()).c_str(); }
};

} // namespace

std::vector<AShareRow> FillAShareUniverse(std::span<const AShareRow> written) {
    static Storage storage; // the rows point into it for the life of the program
    QSet<int> codes;
    QSet<QString> taken;
    for (const AShareRow& row : written) {
        codes.insert(QString::fromLatin1(row.code).toInt());
        taken.insert(QString::fromUtf8(row.name));
    }
    std::vector<AShareRow> rows;
    for (const Board& board : kBoards) {
        for (int code = board.first; code <= board.last; ++code) {
            if (codes.contains(code) || Uniform(CodeDraw(code, 1)) >= board.listed)
                continue;
            const Industry& industry = kIndustries[PickIndustry(code)];
            const QString name = MarkSpecial(code, FreeName(code, industry, taken));
            rows.push_back({storage.keep(QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'))),
                            storage.keep(name), BasePrice(code, board), SharesYi(code), industry.name});
        }
    }
    return rows;
}

} // namespace marketsim
