#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <support/Files.h>
#include <support/Installation.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace test {
namespace {

void Describe(const platform::RegistryKey& key, std::string& text) {
    text += key.Path() + '\n';
    for (const std::string& name : key.ValueNames()) {
        text += name + '=' + testing::PrintToString(key.Value(name)) + '\n';
    }
    for (const std::string& name : key.SubKeys()) Describe(key / name, text);
}

}  // namespace

std::string InstallationSnapshot() {
    namespace fs = std::filesystem;
    std::string text;
    Describe(platform::RegistryKey(HKEY_LOCAL_MACHINE), text);
    Describe(platform::RegistryKey(HKEY_CLASSES_ROOT), text);
    fs::create_directories(platform::UserDataFolder());
    for (const auto& file : fs::recursive_directory_iterator(platform::UserDataFolder())) {
        text += file.path().string() + (file.is_regular_file() ? ReadFile(file.path()) : "/") + '\n';
    }
    return text;
}

}  // namespace test
