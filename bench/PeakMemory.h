// The high-water mark of the process's memory, for benchmarks that weigh what a case holds at once.
#pragma once

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

// The most that the whole process has had in memory since the figure was reset, in bytes.
inline double PeakMemory() {
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    if (!(status >> kibibytes)) throw std::runtime_error("no figure for the peak memory");
    return kibibytes * 1024;
}

inline void ResetPeakMemory() {
    constexpr char kResetHighWaterMark = '5';
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << kResetHighWaterMark;
}

}  // namespace bench
