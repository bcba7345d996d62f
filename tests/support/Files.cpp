#include <platform/Paths.h>
#include <platform/Text.h>
#include <support/Files.h>

#include <fcntl.h>
#include <sys/stat.h>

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

namespace {

void RewriteKeepingTime(const std::string& path, std::string_view content) {
    const auto time = std::filesystem::last_write_time(path);
    WriteFile(path, content);
    std::filesystem::last_write_time(path, time);
}

void ReplaceKeepingTime(const std::string& path, std::string_view content) {
    const std::string beside = WriteFile(path + ".new", content);
    std::filesystem::last_write_time(beside, std::filesystem::last_write_time(path));
    std::filesystem::rename(beside, path);
}

}  // namespace

const tTimeKeepingChange kTimeKeepingChanges[3] = {
    {"rewritten in place, longer, with the time kept exactly",
     [](const std::string& path) { RewriteKeepingTime(path, ReadFile(path) + "<!-- theirs -->"); }},
    {"replaced by another file of the same size and time",
     [](const std::string& path) {
         ReplaceKeepingTime(path, platform::ReplaceAll(ReadFile(path), R"("A")", R"("B")"));
     }},
    {"rewritten in place, of the same size, with the time put back",
     [](const std::string& path) {
         RewriteKeepingStamp(path, platform::ReplaceAll(ReadFile(path), R"("A")", R"("B")"));
     }},
};

void RewriteKeepingStamp(const std::string& path, std::string_view content) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) throw std::runtime_error("cannot stat " + path);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!(file << content).flush()) throw std::runtime_error("cannot rewrite " + path);
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + path);
}

std::string SourcePath(std::string_view name) {
    return platform::JoinPath(CORVATH_SOURCE_DIR, name);
}

std::string ProgramPath(std::string_view name) {
    return platform::AbsolutePath(platform::JoinPath(platform::LibraryFolder() + "/../../bin", name));
}

}  // namespace test
