#include "updater/Placement.h"

#include <engine/Package.h>
#include <platform/Files.h>
#include <platform/Module.h>
#include <platform/Paths.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <tuple>

#include "core/Installation.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One value for each file, named by its path.
platform::RegistryKey PendingRemovals() {
    return EngineKey() / names::kPendingRemovals;
}

bool RemoveNow(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RemoveLater(const std::string& path) {
    return Succeeded(PendingRemovals().Set(path, path));
}

bool Rename(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

// A second name rather than a new one, so that the target is never missing.
bool KeepAside(const std::string& target) {
    std::string aside = target;
    aside.back() = '~';
    return aside != target && RemoveNow(aside) && link(target.c_str(), aside.c_str()) == 0 && RemoveLater(aside);
}

// The folders from `folder` up that do not exist, the deepest first.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path part = folder; part.has_relative_path() && !fs::exists(part, error); part = part.parent_path()) {
        missing.push_back(part);
    }
    return missing;
}

}  // namespace

bool DecompressInPlace(const std::string& path) {
    platform::Bytes download;
    if (Failed(platform::ReadFile(path, download, kMaxPackageBytes))) return false;
    const auto content = Unpack(download);
    return content && (*content == download || Succeeded(platform::ReplaceFile(path, *content)));
}

cFileChanges::~cFileChanges() {
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) (*undo)();
}

std::string cFileChanges::Beside(const std::string& path, std::string_view purpose) const {
    return path + '.' + std::to_string(getpid()) + '.' + std::string(purpose) + '~';
}

bool cFileChanges::MakeFolders(const std::string& folder) {
    const std::vector<fs::path> missing = MissingFolders(folder);
    m_undo.emplace_back([missing] {
        std::error_code ignored;
        for (const fs::path& made : missing) fs::remove(made, ignored);
    });
    return Succeeded(platform::CreateFolders(folder));
}

std::optional<std::string> cFileChanges::Stage(const std::string& download, const std::string& target) {
    platform::Bytes content;
    if (Failed(platform::ReadFile(download, content, kMaxPackageBytes))) return std::nullopt;
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    if (fs::exists(status) && (!fs::is_regular_file(status) || access(target.c_str(), W_OK) != 0)) return std::nullopt;

    if (!MakeFolders(std::string(platform::FolderOf(target)))) return std::nullopt;

    std::string staged = Beside(target, "new");
    m_undo.emplace_back([staged] { RemoveNow(staged); });
    if (Failed(platform::ReplaceFile(staged, content))) return std::nullopt;
    std::error_code error;
    if (fs::exists(status)) fs::permissions(staged, status.permissions(), error);
    return error ? std::nullopt : std::optional(std::move(staged));
}

Placed cFileChanges::Place(const std::string& staged, const std::string& target) {
    // An earlier removal that had to wait must not take the new file with it.
    if (PendingRemovals().Value(target) && Failed(PendingRemovals().DeleteValue(target))) return Placed::No;

    const bool exists = platform::StampOf(target).has_value();
    const bool loaded = exists && platform::IsModuleLoaded(target);
    if (loaded) {
        std::string aside = target;
        aside.back() = '~';
        if (!KeepAside(target)) return Placed::No;
        m_undo.emplace_back([aside] { RemoveNow(aside); });
    }
    if (exists) {
        const std::string kept = Beside(target, "old");
        if (!RemoveNow(kept) || link(target.c_str(), kept.c_str()) != 0) return Placed::No;
        m_undo.emplace_back([kept, target] { Rename(kept, target); });
        m_commit.emplace_back([kept] { RemoveNow(kept); });
    } else {
        m_undo.emplace_back([target] { RemoveNow(target); });
    }
    if (!Rename(staged, target)) return Placed::No;
    return loaded ? Placed::AfterRestart : Placed::Yes;
}

bool cFileChanges::Remove(const std::string& path) {
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (!fs::exists(status)) return true;
    const std::string kept = Beside(path, "old");
    if (fs::is_directory(status) || !Rename(path, kept)) return RemoveLater(path);
    m_undo.emplace_back([kept, path] { Rename(kept, path); });
    m_commit.emplace_back([kept] {
        if (!RemoveNow(kept)) std::ignore = RemoveLater(kept);
    });
    return true;
}

void cFileChanges::Commit() {
    m_undo.clear();
    for (auto& commit : m_commit) commit();
    m_commit.clear();
}

void RemovePendingFiles() {
    const platform::RegistryKey pending = PendingRemovals();
    for (const std::string& path : pending.ValueNames()) {
        if (platform::IsModuleLoaded(path) || !RemoveNow(path)) continue;
        // An entry that cannot be dropped is met again at the next start, and does no harm.
        if (Failed(pending.DeleteValue(path))) return;
    }
}

}  // namespace engine
