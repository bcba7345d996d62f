// Files for tests. Failures throw, which fails the test.
#pragma once

#include <platform/Files.h>

#include <string>

namespace test {

// A path in the running test's own folder, which is empty when the test starts. The test also has a registry and user
// folders of its own.
std::string ScratchPath(std::string_view name = {});

// Creates the folders on the way, and returns the path.
std::string WriteFile(const std::string& path, std::string_view content);
std::string ReadFile(const std::string& path);

// Changes that another program may make to a file and that keep its time to the nanosecond, as one may within a tick
// of a coarse clock or on purpose: the file written in place and longer, another file of the same size put in its
// place, as programs that write beside it and rename do, or the file written in place with the same size, so that only
// what it holds tells. The last two are for a file with "A" in it.
struct tTimeKeepingChange {
    const char* shape;
    void (*change)(const std::string& path);
};
extern const tTimeKeepingChange kTimeKeepingChanges[3];

// Writes over the file in place, from its first byte, and puts its time back to the nanosecond; the change time is the
// system's.
void RewriteKeepingStamp(const std::string& path, std::string_view content);

// A path in the source tree, such as "examples/Harbour.zeml".
std::string SourcePath(std::string_view name);
// One of the project's programs.
std::string ProgramPath(std::string_view name);

}  // namespace test
