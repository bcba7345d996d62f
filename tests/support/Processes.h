#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test {

struct ProcessOutcome {
    int exitCode = 0;  // 128 plus the signal's number for a process that was killed
    std::string output;
    std::string errors;
};

// How a program starts: in which folder (the test's own when empty), and with which of the test's descriptors under
// which numbers, such as {pipe, 1} for a pipe as its standard output, or {-1, 1} for none. Standard output and error
// that are not given are read back into the outcome.
struct ProcessSetup {
    std::string folder;
    std::vector<std::pair<int, int>> descriptors;  // ours, and the program's
};

// Runs a program to its end. It shares the test's registry.
ProcessOutcome RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup = {});

}  // namespace test
