#include <platform/Files.h>
#include <platform/Module.h>
#include <platform/Numbers.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "Ratio.h"

namespace {

struct Target {
    std::string description;
    std::string numerator;
    std::string denominator;
    double atMost;
};

std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

// Keeps the smallest of each figure: whatever else the machine does can only add to it.
class BestFigures final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            if (run.error_occurred) {
                std::cerr << run.benchmark_name() << ": " << run.error_message << '\n';
                continue;
            }
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/") + run.run_name.args;
            Keep(name, run.real_accumulated_time / static_cast<double>(run.iterations));
            for (const auto& [counter, figure] : run.counters) Keep(name + ':' + counter, figure.value);
        }
    }

    // Says whether the target was met.
    bool Print(const Target& target) const {
        const auto numerator = m_figures.find(target.numerator);
        const auto denominator = m_figures.find(target.denominator);
        if (numerator == m_figures.end() || denominator == m_figures.end()) {
            std::cout << "NOT RUN " << target.description << '\n';
            return false;
        }
        const double ratio = numerator->second / denominator->second;
        const bool met = ratio <= target.atMost;
        std::cout << (met ? "met     " : "MISSED  ") << target.description << ": " << platform::ToFixed(ratio, 2)
                  << ", at most " << target.atMost << " (" << numerator->second << " / " << denominator->second
                  << ")\n";
        return met;
    }

private:
    void Keep(const std::string& name, double figure) {
        double& best = m_figures.try_emplace(name, figure).first->second;
        best = std::min(best, figure);
    }

    std::map<std::string, double> m_figures;  // times in seconds
};

}  // namespace

bench::Ratio::Ratio(std::string description, std::string numerator, std::string denominator, double atMost) {
    Targets().push_back({std::move(description), std::move(numerator), std::move(denominator), atMost});
}

int main(int argc, char* argv[]) {
    const platform::TemporaryFolder home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The command line comes last, and so overrides these.
    std::string defaults[] = {"--benchmark_repetitions=7", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments = {argv[0]};
    for (std::string& option : defaults) arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    BestFigures figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    platform::DetachModules();
    const auto missed = std::ranges::count_if(Targets(), [&](const Target& target) { return !figures.Print(target); });
    return missed == 0 ? 0 : 1;
}
