#include <platform/Paths.h>
#include <support/Files.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test {

std::string WriteFile(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!(file << content).flush()) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ReadFile(const std::string& path) {
    platform::Bytes content;
    if (Failed(platform::ReadFile(path, content))) throw std::runtime_error("cannot read " + path);
    return std::string(platform::AsText(content));
}

std::string SourcePath(std::string_view name) {
    return platform::JoinPath(CORVATH_SOURCE_DIR, name);
}

std::string ProgramPath(std::string_view name) {
    return platform::AbsolutePath(platform::JoinPath(platform::LibraryFolder() + "/../../bin", name));
}

}  // namespace test
