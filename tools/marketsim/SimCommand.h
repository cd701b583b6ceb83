#pragma once

#include "marketsim/FaultInjector.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SimOptions {
    int port = 0; // 0 picks a free port
    QList<marketsim::Fault> faults;
};

// The arguments after `sim`: [--port N] [--faults a,b,...]. False with
// `error` set when they are bad.
bool ParseSimArgs(const QStringList& args, SimOptions& options, QString& error);

// Serves the simulated market in the foreground on 127.0.0.1:port (0 picks a
// free port) until SIGINT or SIGTERM, with the given faults on from the first
// request. Prints "Simulated market on <base URL>" once it listens. Returns
// the process exit status.
int RunMarketSim(const SimOptions& options);
inline int RunMarketSim(int port) {
    return RunMarketSim(SimOptions{port, {}});
}
