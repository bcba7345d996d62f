#pragma once

#include <engine/NetUpdater.h>
#include <engine/Package.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "updater/Confinement.h"
#include "updater/FetchAhead.h"
#include "updater/Placement.h"

namespace engine {

// What each entry of a list names, solved once before the update changes anything; nothing for one without a variable
// or whose variable has no folder.
using SolvedTargets = std::map<FileNumber, std::optional<tSolvedPath>>;
struct tSolvedLists {
    SolvedTargets adds;
    SolvedTargets removes;
};

// Packages carry no signature, so the configured source is trusted fully: it must be a verified "https://" folder or
// a local one. What a package may touch is confined all the same, and checked before anything is changed.
class cNetUpdater final : public INetUpdater {
public:
    cNetUpdater();

    tFileVer GetVersion() const override { return m_installedVersion; }
    tFileVer GetOnlineVersion() override;
    // Only a system that cannot replace a file in use needs a reboot.
    bool NeedReboot() const override { return false; }
    bool NeedRestart() const override { return m_needRestart; }
    std::string SourcePath() const override { return m_source; }
    void SourcePath(std::optional<std::string_view> source) override;
    bool InstallComponent(ObjectId id) override;
    bool CheckVersion(const tFileVer& version) const override { return version <= m_installedVersion; }
    bool Reinstall() override;
    bool Update() override;
    void SetNotification(INetUpdateNotifier* notifier) override { m_notifier = notifier; }

private:
    enum class Scope { NewerFiles, AllFiles };

    // A file of the package that is to be installed.
    struct MarkedFile {
        FileNumber number;
        const tLibFileAdd* entry;
        tSolvedPath target;  // as planned; solved once, as what a name means ignoring case changes with the folders
        std::string staged;  // beside the target, where it is fetched to
    };

    static std::vector<MarkedFile> CheckLibVersion(const tPackageLists& lists, const SolvedTargets& adds, Scope scope);
    static void PlanChanges(const std::vector<MarkedFile>& files, const SolvedTargets& removes, cFileChanges& changes);

    bool InternalUpdate(std::string_view packageName, const tFileVer& present, Scope scope);
    bool InstallPackage(std::string_view packageName, const tFileVer& present, Scope scope);
    // Fetches each file straight to its staged name.
    bool DownloadFiles(std::vector<MarkedFile>& files, cFileChanges& changes);
    static bool AddFiles(const std::vector<MarkedFile>& files, const tPackageLists& lists, cFileChanges& changes,
                         bool& needRestart, const std::function<void(std::string_view text)>& complain);

    std::string UrlOf(std::string_view name) const;
    // Hands the content at the URL on piece by piece, and fails when it would come to more than `maxBytes`; through
    // what fetches it ahead, when that has the request of that index.
    using Taker = std::function<bool(platform::ByteSpan piece)>;
    bool Fetch(const std::string& url, std::uint64_t maxBytes, const Taker& take, cFetchAhead* ahead = nullptr,
               std::size_t index = 0);
    std::optional<platform::Bytes> DownloadFile(const std::string& url);
    std::optional<tPackage> DownloadPackage(std::string_view name);

    // Tells the notifier, if there is one, what stands in the way of the update.
    void Complain(std::string_view text) const;
    // Calls the notifier, if there is one.
    template <class Event, class... Arguments>
    void Notify(Event event, const Arguments&... arguments) const {
        if (m_notifier) (m_notifier->*event)(arguments...);
    }

    INetUpdateNotifier* m_notifier = nullptr;
    std::string m_source;
    tFileVer m_installedVersion;
    bool m_needRestart = false;
};

}  // namespace engine
