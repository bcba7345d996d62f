// The program that the desktop opens a kind of file with, found from its MIME application lists and desktop entries
// as the desktop itself would, but without a shell or the desktop's own tools.
#pragma once

#include <platform/Result.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The command, program first, that opens the file at `path` in the desktop's default application for `mimeType`; the
// path is one of its words. Nothing when no application is named that runs outside a terminal.
CORVATH_API std::optional<std::vector<std::string>> DesktopApplicationCommand(std::string_view mimeType,
                                                                              const std::string& path);

}  // namespace platform
