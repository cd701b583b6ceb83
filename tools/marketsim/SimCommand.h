#pragma once

// Serves the simulated market in the foreground on 127.0.0.1:port (0 picks a
// free port) until SIGINT or SIGTERM. Prints "Simulated market on <base URL>"
// once it listens. Returns the process exit status.
int RunMarketSim(int port);
