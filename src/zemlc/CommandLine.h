#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zemlc {

inline constexpr std::string_view kUsage = "usage: zemlc SCENE.zeml [-o OUT.zrf]\n";

inline constexpr std::string_view kHelp = R"(
Compiles a ZEML document into a ZRF stream. Files that the document names are
looked for from its own folder. Errors and warnings go to standard error.

  -o OUT.zrf   where to write the stream (default: SCENE.zrf); a pipe, a device
               or /dev/stdout is written into as it is
  -h, --help   show this text
  --           ends the options, for a scene whose name begins with '-'

Exit status: 0 on success; 1 when the compile fails, which leaves OUT.zrf as it
was; 2 for bad usage or an output that cannot be written.
)";

struct CommandLine {
    std::string scene;
    std::string output;
    bool help = false;
    std::string mistake;  // What is wrong with the arguments; empty when nothing is.
};

// Takes the arguments that follow the program's name.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

}  // namespace zemlc
