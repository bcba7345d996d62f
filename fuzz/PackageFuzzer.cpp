// Reading an update package.
#include <engine/Package.h>
#include <platform/Text.h>

#include <algorithm>

#include "Fuzz.h"

namespace {

bool Climbs(const std::string& path) {
    const std::string uniform = platform::ReplaceAll(path, "\\", "/");
    return std::ranges::count(platform::Split(uniform, '/'), "..") != 0;
}

}  // namespace

void Fuzz(std::string_view input) {
    const auto package = engine::ReadPackage(platform::AsBytes(input));
    if (!package || !package->lists) return;
    for (const auto& [number, file] : package->lists->fileAdds) {
        Require(file.remoteName.find_first_of("/\\") == std::string::npos, "a remote name is a bare file name");
        // A target that starts with no known variable is never placed.
        const bool placed = file.target.starts_with("%System%") || file.target.starts_with("%Tandrelle%");
        Require(!placed || !Climbs(file.target), "a target stays under its folder");
    }
}
