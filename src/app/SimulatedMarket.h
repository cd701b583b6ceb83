#pragma once
// When config.ini [Hosts] names no base URL, every endpoint is served by the
// built-in simulated market on a free loopback port.

#include <memory>

class MarketSimServer;

class TSimulatedMarket {
public:
    // Call after LoadHosts(). Starts the simulator only when no host is configured.
    TSimulatedMarket();
    ~TSimulatedMarket();
    TSimulatedMarket(const TSimulatedMarket&) = delete;
    TSimulatedMarket& operator=(const TSimulatedMarket&) = delete;

    // True when the data comes from the simulator (the windows say so).
    bool active() const { return bool(FServer); }

private:
    std::unique_ptr<MarketSimServer> FServer;
};
