/*
 * Builds the simulated market's security table from the static row tables. Each security gets a
 * seed from its id, and its tick, limits, share counts, volumes and fundamentals come from
 * repeatable draws on that seed. MarketModel then serves lookups by id and futures contracts
 * created on first request. Its snapshots pair a session time with a per-date DayBook kept in a
 * small shared cache. One mutex guards both the cache and the futures map.
 */
#include "marketsim/MarketModel.h"

#include "marketsim/FuturesContracts.h"
#include "marketsim/SecurityTables.h"
#include "marketsim/SimRandom.h"

#include <QStringEncoder>

using namespace marketsim;

namespace {

constexpr size_t kCachedDays = 3;

// Hong Kong's price steps: the tick grows with the price.
double HongKongTick(double price) {
    // For example, a price of 15 gets a tick of 0.02, and a price of 0.3 gets 0.005.
    if (price < 0.25)
        return 0.001;
    if (price < 0.5)
        return 0.005;
    if (price < 10)
        return 0.01;
    if (price < 20)
        return 0.02;
    if (price < 100)
        return 0.05;
    if (price < 200)
        return 0.1;
    if (price < 500)
        return 0.2;
    return 0.5;
}

double UnitDraw(const SimSecurity& s, int salt) {
    // Each salt gives a separate repeatable draw from the same seed, so one attribute does not
    // shift another.
    return Uniform(Draw(s.seed, 0, 1000 + salt));
}

void Name(SimSecurity& s, const char* utf8) {
    // thread_local gives each thread its own encoder, as the encoder carries state between calls.
    static thread_local QStringEncoder gbk("GBK");
    s.name = QString::fromUtf8(utf8);
    s.nameUtf8 = s.name.toUtf8();
    s.nameGbk = gbk.encode(s.name);
}

void Identify(SimSecurity& s, const QString& id, const QString& code) {
    s.id = id;
    s.code = code;
    s.seed = SeedOf(id);
}

void AddFundamentals(SimSecurity& s) {
    const double pe = 8 + 60 * UnitDraw(s, 3);
    // P/E falls between 8 and 68: a base price of 20 with a draw of 0.2 gives P/E 20 and EPS 1.0.
    // About 8 draws in 100 give a negative EPS instead.
    s.eps = UnitDraw(s, 4) < 0.08 ? -s.basePrice / (20 + 80 * UnitDraw(s, 5)) : s.basePrice / pe;
    // Price-to-book falls between 0.6 and 6.6.
    s.bookValue = s.basePrice / (0.6 + 6 * UnitDraw(s, 6));
}

SimSecurity MakeAShare(const AShareRow& row) {
    SimSecurity s;
    const QString code = QLatin1String(row.code);
    // Codes starting with 6 go to sh and the rest to sz; marketNo follows that split as 1 or 0.
    Identify(s, (code.startsWith(QLatin1Char('6')) ? QStringLiteral("sh") : QStringLiteral("sz")) + code,
             code);
    Name(s, row.name);
    s.kind = SecKind::AShare;
    s.marketNo = s.id.startsWith(QLatin1String("sh")) ? 1 : 0;
    s.industry = QString::fromUtf8(row.industry);
    s.basePrice = row.price;
    s.isST = s.name.contains(QLatin1String("ST"));
    // Suspended names keep the PT prefix; delisted ones end in 退.
    s.delisted = s.name.endsWith(QStringLiteral("退"));
    s.suspended = s.name.startsWith(QLatin1String("PT")) || s.delisted;
    const bool wideLimits = code.startsWith(QLatin1String("300")) || code.startsWith(QLatin1String("301")) ||
                            code.startsWith(QLatin1String("688"));
    // ST names are limited at 5%, codes starting 300, 301 or 688 at 20%, and the rest at 10%.
    s.limitRate = s.isST ? 0.05 : wideLimits ? 0.20 : 0.10;
    s.dailySigma = wideLimits ? 0.03 : 0.022;
    s.totalShares = row.sharesYi * 1e8;
    s.floatShares = std::round(s.totalShares * (0.55 + 0.45 * UnitDraw(s, 1)));
    // Squaring the same draw skews turnover toward the low end of 0.3% to 2.8% of float.
    const double turnover = 0.003 + 0.025 * UnitDraw(s, 2) * UnitDraw(s, 2);
    s.dailyVolume = s.floatShares * turnover;
    AddFundamentals(s);
    return s;
}

SimSecurity MakeIndex(const IndexRow& row) {
    SimSecurity s;
    const QString id = QLatin1String(row.id);
    // The code is the id without its two-letter prefix.
    Identify(s, id, id.mid(2));
    Name(s, row.name);
    s.kind = SecKind::Index;
    s.marketNo = id.startsWith(QLatin1String("sh")) ? 1 : 0;
    s.basePrice = row.level;
    s.dailySigma = 0.011;
    s.dailyVolume = row.dailyLotsYi * 1e8 * 100;
    s.amountPerShare = 12.0; // the average share price behind an index's amount
    return s;
}

SimSecurity MakeHongKong(const HongKongRow& row) {
    SimSecurity s;
    const QString code = QLatin1String(row.code);
    Identify(s, QStringLiteral("hk") + code, code);
    Name(s, row.name);
    s.kind = SecKind::HongKong;
    s.marketNo = 116;
    s.basePrice = row.price;
    s.tick = HongKongTick(row.price);
    // A tick below 0.01, that is a price under 0.5, needs three decimals.
    s.decimals = s.tick < 0.01 ? 3 : 2;
    s.dailySigma = 0.018;
    s.totalShares = row.sharesYi * 1e8;
    s.floatShares = s.totalShares;
    s.dailyVolume = s.floatShares * (0.001 + 0.008 * UnitDraw(s, 2));
    AddFundamentals(s);
    return s;
}

SimSecurity MakeOutsideIndex(const OutsideIndexRow& row) {
    SimSecurity s;
    const QString code = QLatin1String(row.code);
    // The id takes the "i:<market>.<code>" form that list queries use, for example i:100.HSI.
    Identify(s, QStringLiteral("i:%1.%2").arg(row.market).arg(code), code);
    Name(s, row.name);
    s.kind = SecKind::OutsideIndex;
    s.marketNo = row.market;
    s.group = QLatin1String(row.group);
    s.basePrice = row.level;
    s.dailySigma = 0.009;
    s.dailyVolume = 2e8 * (0.5 + UnitDraw(s, 2));
    s.amountPerShare = 20.0;
    return s;
}

SimSecurity MakeFutures(const FuturesContract& c) {
    static const double kLotsByOrder[] = {80000, 20000, 9000, 3000};
    SimSecurity s;
    Identify(s, c.code, c.code);
    Name(s, c.name.toUtf8().constData());
    s.kind = SecKind::Futures;
    s.marketNo = 8; // the financial futures exchange
    s.underlying = c.underlying;
    s.multiplier = c.multiplier;
    s.contractOrder = c.order;
    s.tick = 0.2;
    s.decimals = 1;
    // Contract orders above 3 use the smallest volume, and orders below 0 use the largest.
    s.dailyVolume = kLotsByOrder[std::clamp(c.order, 0, 3)];
    return s;
}

} // namespace

MarketModel::MarketModel(Clock clock) : FClock(std::move(clock)) {
    for (const AShareRow& row : AShareRows()) {
        FSecurities.push_back(MakeAShare(row));
        // size() already counts the row just pushed, so the first WrittenAShareCount() A-shares
        // get false and later ones get true.
        FSecurities.back().mayPause = FSecurities.size() > WrittenAShareCount();
    }
    for (const IndexRow& row : IndexRows())
        FSecurities.push_back(MakeIndex(row));
    for (const HongKongRow& row : HongKongRows())
        FSecurities.push_back(MakeHongKong(row));
    for (const OutsideIndexRow& row : OutsideIndexRows())
        FSecurities.push_back(MakeOutsideIndex(row));
    for (int i = 0; i < static_cast<int>(FSecurities.size()); ++i) {
        FSecurities[i].index = i;
        // Keys are lowercased and find lowercases its query, so lookups ignore case.
        FById.insert(FSecurities[i].id.toLower(), i);
    }
}

QDateTime MarketModel::now() const {
    return FClock ? FClock() : QDateTime::currentDateTime();
}

MarketSnapshot MarketModel::snapshotAt(const QDateTime& wall) const {
    MarketSnapshot snap;
    snap.FModel = this;
    snap.FTime = SessionAt(wall);
    // The day book is chosen by the session date, which may differ from the wall date.
    snap.FDay = dayBook(snap.FTime.date);
    return snap;
}

std::shared_ptr<const DayBook> MarketModel::dayBook(QDate date) const {
    std::lock_guard<std::mutex> guard(FLock);
    auto it = FDays.find(date);
    if (it != FDays.end())
        return it->second;
    auto book = std::make_shared<const DayBook>(FSecurities, date);
    FDays.emplace(date, book);
    while (FDays.size() >
           kCachedDays) // the oldest days go first; a day in use stays alive with its snapshots
        FDays.erase(FDays.begin() == FDays.find(date) ? std::next(FDays.begin()) : FDays.begin());
    return book;
}

const SimSecurity* MarketModel::find(const QString& id) const {
    const auto it = FById.constFind(id.toLower());
    return it == FById.constEnd() ? nullptr : &FSecurities[*it];
}

const SimSecurity* MarketModel::findFutures(const QString& requested, QDate day) const {
    FuturesContract c;
    if (!FindContract(requested, day, c))
        return nullptr;
    std::lock_guard<std::mutex> guard(FLock);
    // The unique_ptr keeps the returned address fixed whatever the map does later; each code's
    // contract is made once and shared by later calls.
    auto& slot = FFutures[c.code];
    if (!slot)
        slot = std::make_unique<SimSecurity>(MakeFutures(c));
    return slot.get();
}

QStringList MarketModel::ids(SecKind kind) const {
    QStringList out;
    for (const SimSecurity& s : FSecurities)
        if (s.kind == kind)
            out << s.id;
    return out;
}

QStringList MarketModel::futuresIds(QDate day) const {
    QStringList out;
    for (const FuturesContract& c : ActiveContracts(day))
        out << c.code;
    return out;
}

std::vector<const SimSecurity*> MarketModel::marginList() const {
    std::vector<const SimSecurity*> out;
    for (const SimSecurity& s : FSecurities)
        if (s.kind == SecKind::AShare && !s.isST && !s.suspended)
            out.push_back(&s);
    return out;
}
