#include "app/SimulatedMarket.h"

#include "core/net/Hosts.h"
#include "marketsim/MarketSimServer.h"

TSimulatedMarket::TSimulatedMarket() {
    if (HostsConfigured())
        return;
    FServer = std::make_unique<MarketSimServer>();
    FServer->start(0);
    SetSimulatedBase(FServer->baseUrl());
}

TSimulatedMarket::~TSimulatedMarket() = default;
