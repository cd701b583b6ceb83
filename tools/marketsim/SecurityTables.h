#pragma once
// The securities of the simulated market, as written tables. Prices and share
// counts are rough real levels; the model walks away from them day by day.

#include <span>

namespace marketsim {

struct AShareRow {
    const char* code; // six digits; 6xxxxx trades in Shanghai, the rest in Shenzhen
    const char* name;
    double price;    // base price, yuan
    double sharesYi; // total shares, in 100 million
    const char* industry;
};

struct IndexRow {
    const char* id; // sh000001
    const char* name;
    double level;
    double dailyLotsYi; // typical daily volume, in 100 million lots (of 100 shares)
};

struct HongKongRow {
    const char* code; // five digits
    const char* name;
    double price; // HKD
    double sharesYi;
};

struct OutsideIndexRow {
    const char* group; // watch-list group tag: 21 Asia, 23 Europe, 6 America, 3 others
    int market;        // list-service market number
    const char* code;
    const char* name;
    double level;
};

std::span<const AShareRow> AShareRows();
// How many rows at the front of AShareRows() are written ones; the filled universe follows.
std::size_t WrittenAShareCount();
std::span<const IndexRow> IndexRows();
std::span<const HongKongRow> HongKongRows();
std::span<const OutsideIndexRow> OutsideIndexRows();

} // namespace marketsim
