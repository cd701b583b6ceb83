#pragma once
// Endpoint hosts and fixed query words, from config.ini [Hosts].
//   Default = scheme://host[:port] for every family without a key of its own.
//   Family keys: Quote, TradeDetail, Futures, HongKong, List (and later families).
// When neither a family key nor Default is set, the simulated market's base
// URL (set by the app at start-up) serves that family.

#include <QString>

// Reads [Hosts] of config.ini into memory. Call after the data folder is known.
void LoadHosts();
// True when [Hosts] names at least one base URL.
bool HostsConfigured();
// Base URL without trailing '/' for a family key, e.g. HostBase("Quote").
QString HostBase(const QString& family);
void SetSimulatedBase(const QString& baseUrl);
// A non-host value of [Hosts] (callback names, tokens, stamps) with its default.
QString HostValue(const QString& key, const QString& def);
