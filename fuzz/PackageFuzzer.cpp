// Reading an update package, and installing it into a scratch installation from a local source that offers two
// files. An installation that fails leaves everything as it was, and none reaches outside the user's folders.
#include <engine/NetUpdater.h>
#include <engine/Package.h>
#include <platform/Paths.h>
#include <platform/Text.h>
#include <support/Files.h>
#include <support/Installation.h>
#include <support/Isolation.h>

#include <algorithm>
#include <filesystem>

#include "Fuzz.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

bool Climbs(const std::string& path) {
    const std::string uniform = platform::ReplaceAll(path, "\\", "/");
    return std::ranges::count(platform::Split(uniform, '/'), "..") != 0;
}

void CheckLists(const engine::tPackageLists& lists) {
    for (const auto& [number, file] : lists.fileAdds) {
        Require(file.remoteName.find_first_of("/\\") == std::string::npos, "a remote name is a bare file name");
        // A target that starts with no known variable is never placed.
        const bool placed = file.target.starts_with("%System%") || file.target.starts_with("%Tandrelle%");
        Require(!placed || !Climbs(file.target), "a target stays under its folder");
    }
}

std::string SystemFile(std::string_view name) {
    return platform::UserDataFolder() + "/System/" + std::string(name);
}

// The names that share the file "kept" stay what they are.
bool NamesAreAsArranged() {
    std::error_code missing;
    return fs::equivalent(SystemFile("kept"), SystemFile("twin"), missing) && fs::is_symlink(SystemFile("alias")) &&
           fs::is_symlink(SystemFile("here"));
}

// A fresh installation for each input, with a file and a folder that a package may name, and a file beside it. The
// file has a second name and a link, and the folder a link to itself.
std::string Arrange(std::string_view package) {
    const fs::path previous = fs::path(test::ScratchPath()).parent_path();
    test::EnterFreshHome();
    std::error_code ignored;
    fs::remove_all(previous, ignored);
    test::WriteFile(SystemFile("kept"), "kept");
    fs::create_hard_link(SystemFile("kept"), SystemFile("twin"));
    fs::create_symlink("kept", SystemFile("alias"));
    fs::create_directory_symlink(".", SystemFile("here"));
    fs::create_directories(SystemFile("folder"));
    test::WriteFile(test::ScratchPath("outside/x"), "outside");
    test::WriteFile(test::ScratchPath("source/a"), "a");
    test::WriteFile(test::ScratchPath("source/z"), "ZL\1\0\0\0\x78\x9C\xAB\x02\0\0\x7B\0\x7B"s);
    return test::WriteFile(test::ScratchPath("source/install.zpk"), package);
}

}  // namespace

void Fuzz(std::string_view input) {
    const auto package = engine::ReadPackage(platform::AsBytes(input));
    if (package && package->lists) CheckLists(*package->lists);

    Arrange(input);
    engine::WNetUpdater updater;
    updater->SourcePath(test::ScratchPath("source"));
    const std::string before = test::InstallationSnapshot();
    if (!updater->Reinstall()) {
        Require(test::InstallationSnapshot() == before, "a failed update changes nothing");
        Require(NamesAreAsArranged(), "a failed update keeps every name of a file");
    }
    Require(test::ReadFile(test::ScratchPath("outside/x")) == "outside", "an update stays in the user's folders");
}
