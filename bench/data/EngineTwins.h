#pragma once

// A benchmark registered a second time for the server copy of its data, so
// that one run shows both engines side by side.

#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <string>

namespace dalvoria::bench {

// Registers fn as "NAME/server": run with the server copy open as the
// program's database; the file copy is open again after it.
template <typename Fn>
benchmark::internal::Benchmark* registerOnServer(const std::string& name, Fn fn) {
    return benchmark::RegisterBenchmark((name + "/server").c_str(), [fn](benchmark::State& state) {
        setEngine(Engine::Server);
        useEngineDatabase();
        fn(state);
        setEngine(Engine::File);
        useEngineDatabase();
    });
}

} // namespace dalvoria::bench
