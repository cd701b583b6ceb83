#include "app/SimulatedMarket.h"

#include "core/net/Hosts.h"
#include "marketsim/MarketSimServer.h"

TSimulatedMarket::TSimulatedMarket() {
    if (HostsConfigured())
        return;
    FServer = std::make_unique<MarketSimServer>();
    // Without a loopback port there is no market to serve; every request then
    // fails and is reported like any other failure.
    if (!FServer->start(0)) {
        FServer.reset();
        return;
    }
    SetSimulatedBase(FServer->baseUrl());
}

TSimulatedMarket::~TSimulatedMarket() = default;
