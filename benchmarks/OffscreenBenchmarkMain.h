#pragma once
// The main() of a benchmark that paints or makes windows: Qt needs its
// application object first, on the offscreen platform unless the caller chose
// one. `setUp` makes what the benchmarks share once the application exists;
// `tearDown` frees it while the application still does.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {},
                                  const std::function<void()>& tearDown = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (setUp)
        setUp();
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}
