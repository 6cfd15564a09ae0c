#pragma once

// The start that every benchmark program's main() shares: its --help, and
// the benchmark library given what the program did not read itself.

#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace dalvoria::bench {

// Prints usage and the benchmark library's flags when --help or -h was
// given (the program then ends with 0, having made nothing).
inline bool helpShown(int argc, char** argv, const char* usage) {
    if (!wantsHelp(argc, argv))
        return false;
    std::printf("%s", usage);
    benchmark::PrintDefaultHelp();
    return true;
}

// Hands the remaining arguments to the benchmark library; false when one of
// them is not understood (the library has said which).
inline bool benchmarksReady(BenchArgs& args) {
    int count = int(args.rest.size());
    benchmark::Initialize(&count, args.rest.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.rest.data());
}

} // namespace dalvoria::bench
