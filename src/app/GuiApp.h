#pragma once
// The ticker with its windows: start-up, the event loop, shut-down.

#include <QString>

// Runs the ticker on the data folder `dataDir` (empty: the usual choice of
// folder). Returns the exit status.
int RunGui(int argc, char** argv, const QString& dataDir);
