#pragma once

#include <string>
#include <vector>

namespace test {

struct ProcessOutcome {
    int exitCode = 0;  // 128 plus the signal's number for a process that was killed
    std::string output;
    std::string errors;
};

// Runs a program to its end. It shares the test's registry.
ProcessOutcome RunProcess(const std::vector<std::string>& arguments);

}  // namespace test
