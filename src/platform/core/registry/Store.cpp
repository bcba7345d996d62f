#include "registry/Store.h"

#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Paths.h>
#include <platform/Registry.h>

#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <set>
#include <tuple>
#include <utility>

namespace fs = std::filesystem;

namespace platform::registry {
namespace {

constexpr std::uint64_t kLargestFile = 64 << 20;
constexpr HRESULT kDamaged = ToResult(SystemError::InvalidData);

constexpr struct {
    std::string_view name;
    std::string (*folder)();
} kPlaceholders[] = {
    {"%CorvathData%", DataFolder},
    {"%CorvathLibraries%", LibraryFolder},
    {"%CorvathUserData%", UserDataFolder},
};

// Under its exact name: `CreateFolders` would settle for a namesake in another case, where the file is not looked for.
HRESULT CreateUserFolder() {
    std::error_code error;
    fs::create_directories(UserConfigFolder(), error);
    errno = error.value();
    return LastSystemResult();
}

// Not a message box: that would run an event loop, and with it other users of the registry, under the lock.
void Complain(const std::string& text) {
    std::cerr << "corvath: " + text + '\n';
}

Key LoadShipped() {
    std::set<std::string> files;
    std::error_code error;
    for (fs::directory_iterator entry(JoinPath(DataFolder(), "registry"), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".json") files.insert(entry->path());
    }
    Key shipped;
    for (const std::string& file : files) {
        Bytes content;
        const auto layer = Succeeded(ReadFile(file, content)) ? Layer::Parse(AsText(content)) : std::nullopt;
        if (layer) {
            layer->ApplyTo(shipped);
        } else {
            Complain("the shipped defaults in " + file + " cannot be read");
        }
    }
    return shipped;
}

// Excludes other processes from the user's file while it lives.
class FileLock {
public:
    explicit FileLock(const std::string& path) : m_file(path + ".lock", O_RDWR | O_CREAT, S_IRUSR | S_IWUSR) {
        while (m_file && ::flock(m_file.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) return;
        }
        m_held = static_cast<bool>(m_file);
    }

    explicit operator bool() const { return m_held; }

private:
    FileDescriptor m_file;
    bool m_held = false;
};

auto Identity(const struct stat& status) {
    return std::tie(status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

}  // namespace

Store& Store::Instance() {
    // Never destroyed: libraries save their settings while the process exits.
    static auto* const store = new Store;
    return *store;
}

Store::Store() {
    m_layers.shipped = LoadShipped();
}

void Store::Read(const std::function<void(const Layers&)>& read) {
    const std::scoped_lock lock(m_mutex);
    const std::string path = UserRegistryFile();
    // When the user's file cannot be read, the defaults answer.
    if (!IsCurrent(path) && Load(path) == kDamaged) {
        if (const FileLock fileLock(path); fileLock) {
            LoadOrSetAside(path);
        } else {
            KeepInPlace(path, LastSystemResult());
        }
    }
    read(m_layers);
}

HRESULT Store::Change(const std::function<HRESULT(const Layers&, Layer&)>& edit) {
    const std::scoped_lock lock(m_mutex);
    const std::string path = UserRegistryFile();
    if (const HRESULT result = CreateUserFolder(); Failed(result)) return result;
    const FileLock fileLock(path);
    if (!fileLock) return LastSystemResult();
    if (const HRESULT result = LoadOrSetAside(path); Failed(result)) return result;

    Layer user = m_layers.user;
    if (const HRESULT result = edit(m_layers, user); Failed(result)) return result;
    const std::string text = user.Serialize();
    return text == m_layers.user.Serialize() ? S_OK : ReplaceFile(path, AsBytes(text));
}

HRESULT Store::ExportAsDefaults(std::string_view path) {
    Layer defaults;
    Read([&](const Layers& layers) { defaults.root = layers.user.root; });
    for (const auto& placeholder : kPlaceholders) {
        const std::string folder = placeholder.folder();
        defaults.root.MapTexts([&](std::string_view text) { return ReplaceAll(text, folder, placeholder.name); });
    }
    if (const HRESULT result = CreateFolders(FolderOf(path)); Failed(result)) return result;
    return ReplaceFile(path, AsBytes(defaults.Serialize()));
}

std::optional<DamagedRegistryFile> Store::TakeDamagedFile() {
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_damaged, std::nullopt);
}

bool Store::IsCurrent(const std::string& path) const {
    struct stat now {};
    ::stat(path.c_str(), &now);  // a missing file leaves zeros, as it did when it was looked for
    return path == m_path && Identity(now) == Identity(m_status);
}

HRESULT Store::Load(const std::string& path) {
    m_path = path;
    m_status = {};
    m_file.emplace(path, FileDescriptor::kRead);
    if (*m_file) FilesRead::Note(path, m_file->Get());
    Bytes content;
    HRESULT result = m_file->StatRegular(m_status);
    if (Succeeded(result)) result = m_file->ReadAll(content, kLargestFile);

    std::optional<Layer> user;
    if (Succeeded(result)) {
        user = Layer::Parse(AsText(content));
        if (!user) result = kDamaged;
    }
    Adopt(std::move(user).value_or(Layer()));
    return result == ToResult(SystemError::FileNotFound) ? S_OK : result;
}

HRESULT Store::LoadOrSetAside(const std::string& path) {
    if (const HRESULT result = Load(path); result != kDamaged) return result;
    std::string aside = path + ".damaged";
    for (int number = 2; StampOf(aside); ++number) aside = path + ".damaged-" + std::to_string(number);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const HRESULT failure = LastSystemResult();
        KeepInPlace(path, failure);
        return failure;
    }
    Complain("your settings were damaged and have been set aside as " + aside);
    if (!m_damaged) m_damaged = DamagedRegistryFile{std::move(aside), true};
    return Load(path);
}

void Store::KeepInPlace(const std::string& path, HRESULT reason) {
    if (Identity(m_status) == Identity(m_keptInPlace)) return;
    m_keptInPlace = m_status;
    const std::optional<std::string_view> why = SystemMessage(reason);
    Complain("your settings are damaged and stay in " + path + ", which cannot be set aside" +
             (why ? ": " + std::string(*why) : std::string()));
    if (!m_damaged) m_damaged = DamagedRegistryFile{path, false};
}

void Store::Adopt(Layer user) {
    m_layers.user = std::move(user);
    m_layers.merged = m_layers.shipped;
    for (const auto& placeholder : kPlaceholders) {
        const std::string folder = placeholder.folder();
        m_layers.merged.MapTexts([&](std::string_view text) { return ReplaceAll(text, placeholder.name, folder); });
    }
    m_layers.user.ApplyTo(m_layers.merged);
}

}  // namespace platform::registry

namespace platform {

std::string UserRegistryFile() {
    return JoinPath(UserConfigFolder(), "registry.json");
}

std::optional<DamagedRegistryFile> TakeDamagedRegistryFile() {
    return registry::Store::Instance().TakeDamagedFile();
}

}  // namespace platform
