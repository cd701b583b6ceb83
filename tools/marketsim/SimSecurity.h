#pragma once
// What the simulated market knows about one security, fixed for the whole run.

#include <QByteArray>
#include <QString>

namespace marketsim {

enum class SecKind { AShare, Index, HongKong, Futures, OutsideIndex };

struct SimSecurity {
    QString id;         // the key clients ask for: sh600000, sz399001, hk00700, IF2612, i:100.HSI
    QString code;       // bare code: 600000, 00700, IF2612, HSI
    QString name;       // display name, Chinese
    QByteArray nameGbk; // the same name in GBK, encoded once for the quote service
    QByteArray nameUtf8;
    SecKind kind = SecKind::AShare;
    int marketNo = 0; // list-service market: 1 Shanghai, 0 Shenzhen, 116 Hong Kong, 100/124/... outside
    QString group;    // outside indexes: the watch-list group tag (21, 23, 6, 3)
    QString industry; // A-shares: the industry sector
    double basePrice = 0;
    double totalShares = 0; // shares (A-shares, Hong Kong)
    double floatShares = 0;
    double limitRate = 0; // daily price limit as a fraction; 0 = no limit
    int decimals = 2;
    double tick = 0.01;
    double dailySigma = 0.02;
    double dailyVolume = 0;    // typical shares (futures: lots) traded per day
    double amountPerShare = 0; // indexes: yuan per traded share; 0 = the price itself
    double eps = 0;            // earnings and book value per share, for PE and PB
    double bookValue = 0;
    QString underlying;     // futures: the index the contract follows
    int multiplier = 0;     // futures: yuan per index point
    int contractOrder = 0;  // futures: 0 front month, 1 next month, 2.. quarters
    bool suspended = false; // never trades (PT, delisted); see Suspensions.h for single days
    bool delisted = false;  // its quote line has the delisted field order
    bool mayPause = false;  // A-shares of the filled universe: suspended on a few days
    bool isST = false;
    int index = -1; // position in the model's list; futures, which follow their index, have none
    quint64 seed = 0;
};

} // namespace marketsim
