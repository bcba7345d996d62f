#include "updater/Placement.h"

#include <engine/Package.h>
#include <platform/Files.h>
#include <platform/Module.h>
#include <platform/Paths.h>

#include <unistd.h>

#include <cerrno>

#include "core/Installation.h"

namespace engine {
namespace {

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

// A second name rather than a new one, so that the target is never missing.
bool KeepAside(const std::string& target) {
    std::string aside = target;
    aside.back() = '~';
    return aside != target && RemoveNow(aside) && link(target.c_str(), aside.c_str()) == 0 && RemoveLater(aside);
}

}  // namespace

bool DecompressInPlace(const std::string& path) {
    platform::Bytes download;
    if (Failed(platform::ReadFile(path, download, kMaxPackageBytes))) return false;
    const auto content = Unpack(download);
    return content && (*content == download || Succeeded(platform::ReplaceFile(path, *content)));
}

Placed PlaceFile(const std::string& download, const std::string& target) {
    platform::Bytes content;
    if (Failed(platform::ReadFile(download, content, kMaxPackageBytes))) return Placed::No;
    if (Failed(platform::CreateFolders(platform::FolderOf(target)))) return Placed::No;
    // An earlier removal that had to wait must not take the new file with it.
    if (PendingRemovals().Value(target) && Failed(PendingRemovals().DeleteValue(target))) return Placed::No;

    const bool loaded = platform::StampOf(target) && platform::IsModuleLoaded(target);
    if (loaded && !KeepAside(target)) return Placed::No;
    if (Failed(platform::ReplaceFile(target, content))) return Placed::No;
    return loaded ? Placed::AfterRestart : Placed::Yes;
}

bool RemoveFile(const std::string& path) {
    return RemoveNow(path) || RemoveLater(path);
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
