// What replacing one large file of the engine's components takes in memory, against installing it and against a
// small update: to learn whether the listed version is newer, the file that is there is asked for its version, which
// it states anywhere in its bytes.
#include <engine/NetUpdater.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <support/Files.h>
#include <support/Isolation.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <tuple>

#include "PeakMemory.h"
#include "Ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargeBytes = 200'000'000;
constexpr std::uintmax_t kSmallBytes = 2 << 10;
constexpr double kAllowedAbove = 64 << 20;

// In the test support's home, entered at the first call, as its own globals are only made by then.
std::string Source(const std::string& name = {}) {
    static const bool entered = [] {
        test::EnterFreshHome();
        return true;
    }();
    std::ignore = entered;
    return test::ScratchPath("source/" + name);
}

// Also in that home, which the source's name enters.
std::string Installed() {
    std::ignore = Source();
    return platform::UserDataFolder() + "/Common Files/Vellastrom";
}

// A package, newer than the engine that is installed, of one file of that size, with no version of its own, so that
// the installed copy is read to its end.
void Offer(const std::string& name, std::uintmax_t size) {
    fs::create_directories(Source());
    const std::string file = test::WriteFile(Source(name), "");
    fs::resize_file(file, size);
    test::WriteFile(Source("install.zpk"), "[Current]\nMajor=9\nErrors=TandrelleErrors.ini\n[Files]\n1=%Tandrelle%\\" +
                                               name + ", " + name + ", " + std::to_string(size) + ", n, t, 1.0.0.0\n");
}

// The peak of the update, which is forced or else installs what is newer than what is there.
double PeakOf(bool forced) {
    engine::WNetUpdater updater;
    updater->SourcePath(Source());
    bench::ResetPeakMemory();
    if (!(forced ? updater->Reinstall() : updater->Update())) throw std::runtime_error("the update failed");
    return bench::PeakMemory();
}

void Memory(benchmark::State& state) {
    for ([[maybe_unused]] auto round : state) {
        fs::remove_all(Installed());
        Offer("small", kSmallBytes);
        const double small = PeakOf(true);

        fs::remove_all(Installed());
        Offer("large", kLargeBytes);
        state.counters["installing"] = PeakOf(true);
        const auto installed = platform::StampOf(Installed() + "/large");
        state.counters["replacing"] = PeakOf(false);
        // Or the figure would be that of an update with nothing to do.
        if (!installed || platform::StampOf(Installed() + "/large") == installed) {
            throw std::runtime_error("the large file was not replaced");
        }
        state.counters["replacingAbove"] = state.counters["replacing"] - small;
        state.counters["allowed"] = kAllowedAbove;
    }
    fs::remove_all(Installed());
    fs::remove_all(Source());
}

BENCHMARK(Memory)->Iterations(1)->Repetitions(1);

const bench::Ratio kTargets[] = {
    {"Peak memory of replacing a 200 MB file against installing it", "Memory:replacing", "Memory:installing", 1.1},
    {"Peak memory that replacing a 200 MB file takes above a small update's, against 64 MiB", "Memory:replacingAbove",
     "Memory:allowed", 1},
};

}  // namespace
