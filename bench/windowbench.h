#pragma once
// main() of the benchmarks that run the program's windows: the program's application object on
// the offscreen platform, error boxes dropped, fresh windows from the tests' fixture.

#include "appfixture.h"
#include "application.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace benchdata {

// prepare runs once the windows exist, before the first benchmark; finish after the last one,
// while the windows still exist.
inline int runWithWindows(int argc, char **argv, const std::function<void()> &prepare = {},
                          const std::function<void()> &finish = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    platform::setErrorBoxHandler([](const QString &) {});
    auto fixture = std::make_unique<testsupport::AppFixture>();
    if (prepare)
        prepare();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}

} // namespace benchdata
