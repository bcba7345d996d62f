#pragma once

#include <platform/Registry.h>

#include <mutex>

#include "FileDescriptor.h"
#include "registry/Layer.h"

namespace platform::registry {

// Keeps the two layers and their sum in step with the files. Every access first looks whether the user's file has been
// replaced; a change is made under a file lock on what the file holds then, so that no process undoes another's.
class Store {
public:
    struct Layers {
        Key shipped;
        Layer user;
        Key merged;
    };

    static Store& Instance();

    void Read(const std::function<void(const Layers&)>& read);
    // `edit` changes a copy of the user's layer, which is kept only when it answers S_OK and the file was written.
    HRESULT Change(const std::function<HRESULT(const Layers&, Layer& user)>& edit);

    HRESULT ExportAsDefaults(std::string_view path);

    // The first damaged file since the last call.
    std::optional<DamagedRegistryFile> TakeDamagedFile();

private:
    Store();

    bool IsCurrent(const std::string& path) const;
    // SystemError::InvalidData for a damaged file.
    HRESULT Load(const std::string& path);
    HRESULT LoadOrSetAside(const std::string& path);
    // The damaged file just loaded stays, since it cannot be renamed.
    void KeepInPlace(const std::string& path, HRESULT reason);
    void Adopt(Layer user);

    std::mutex m_mutex;
    Layers m_layers;
    std::string m_path;
    // Kept open, so that no later file can come by the same inode number.
    std::optional<FileDescriptor> m_file;
    struct stat m_status {};
    std::optional<DamagedRegistryFile> m_damaged;
    struct stat m_keptInPlace {};  // the last file told to stay, which is told once while it stays the same
};

}  // namespace platform::registry
