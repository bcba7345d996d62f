#pragma once

#include <engine/NetUpdater.h>
#include <engine/Providers.h>

#include <optional>

#include "updater/DownloadWindow.h"

namespace engine {

// Shows one installation in a strip on the entry point's host window, if the engine has one.
class cInstallProgress final : public INetUpdateNotifier {
public:
    explicit cInstallProgress(IDatabaseProvider& database) : m_database(database) {}

    void OnConnect(std::string_view) override {}
    void OnDisconnect(bool, bool, bool) override { m_window.reset(); }
    void OnError(const IError&) override {}
    void OnLibrariesInitiate(std::size_t count, std::uint64_t totalSize) override;
    void OnDownloadBegin(std::string_view name, std::uint32_t size, std::string_view text) override;
    void OnDownloadProgress(float percent) override;
    void OnDownloadEnd(bool) override {}

private:
    IDatabaseProvider& m_database;
    std::uint64_t m_totalSize = 0;
    std::uint64_t m_sizeReached = 0;  // by the downloads before the current one
    std::uint32_t m_currentSize = 0;
    std::optional<cDownloadWindow> m_window;
};

}  // namespace engine
