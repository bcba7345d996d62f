// Speed is stated as ratios between figures of one run, so that it means the same on every machine.
//
// A benchmark program registers its cases with Google Benchmark and its targets with static objects:
//
//     BENCHMARK(Load)->Arg(2500)->Arg(10000);
//     const bench::Ratio kScaling("Loading four times the objects", "Load/10000", "Load/2500", 5);
//
// The shared main runs each case several times, takes its best wall-clock time, prints every ratio beside its target,
// and fails when one is missed. The program has a private registry and needs no display.
#pragma once

#include <string>

namespace bench {

struct Ratio {
    // The two figures are named by their case, or as "case:counter" for one of a case's counters.
    Ratio(std::string description, std::string numerator, std::string denominator, double atMost);
};

}  // namespace bench
