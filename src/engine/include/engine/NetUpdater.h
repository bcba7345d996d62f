#pragma once

#include <engine/Error.h>
#include <engine/Types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Hears how an installation goes, on the installing thread.
class INetUpdateNotifier {
public:
    virtual void OnConnect(std::string_view source) = 0;
    virtual void OnDisconnect(bool succeeded, bool needRestart, bool needReboot) = 0;
    virtual void OnError(const IError& error) = 0;
    virtual void OnLibrariesInitiate(std::size_t count, std::uint64_t totalSize) = 0;
    virtual void OnDownloadBegin(std::string_view name, std::uint32_t size, std::string_view text) = 0;
    virtual void OnDownloadProgress(float percent) = 0;
    virtual void OnDownloadEnd(bool succeeded) = 0;

protected:
    ~INetUpdateNotifier() = default;
};

// Installs and updates the engine's components from the download server. It needs no engine. The installing
// operations answer true on success, also when there was nothing to do.
class INetUpdater {
public:
    virtual ~INetUpdater() = default;

    // The version that was installed when the updater was made.
    virtual tFileVer GetVersion() const = 0;
    // The version on the server; 0.0.0.0 when it cannot be learnt.
    virtual tFileVer GetOnlineVersion() = 0;
    virtual bool NeedReboot() const = 0;
    virtual bool NeedRestart() const = 0;

    // Where packages come from: an "https://" folder or an absolute local one. `std::nullopt` restores the
    // default, which the value "UpdateSource" of the engine key overrides.
    virtual std::string SourcePath() const = 0;
    virtual void SourcePath(std::optional<std::string_view> source) = 0;

    virtual bool InstallComponent(ObjectId id) = 0;
    // True when `version` is not newer than the installed one.
    virtual bool CheckVersion(const tFileVer& version) const = 0;
    // Installs the whole engine, whatever is there.
    virtual bool Reinstall() = 0;
    // Installs what is newer than what is there.
    virtual bool Update() = 0;
    // The notifier is not owned and may be null.
    virtual void SetNotification(INetUpdateNotifier* notifier) = 0;
};

// Creates and owns an updater.
class WNetUpdater {
public:
    WNetUpdater();

    INetUpdater* operator->() const { return m_updater.get(); }
    INetUpdater* Instance() const { return m_updater.get(); }

private:
    std::unique_ptr<INetUpdater> m_updater;
};

// Positive when `a` is the newer: 4 when Major decides, 3 Minor, 2 Build, 1 Patch; 0 when they are equal.
int CompareVersion(const tFileVer& a, const tFileVer& b);

// The installed engine's version as text; "0.0.0.0" when there is none.
std::string GetTandVersion();

}  // namespace engine
