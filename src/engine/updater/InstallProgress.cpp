#include "updater/InstallProgress.h"

#include "core/Host.h"

namespace engine {

void cInstallProgress::OnLibrariesInitiate(std::size_t, std::uint64_t totalSize) {
    m_totalSize = totalSize;
    IEntryPoint* host = FindEntryPoint(m_database);
    if (host && host->HostWindow() != HWND::None) m_window.emplace(host->HostWindow());
}

void cInstallProgress::OnDownloadBegin(std::string_view, std::uint32_t size, std::string_view text) {
    m_sizeReached += m_currentSize;
    m_currentSize = size;
    if (m_window) m_window->Update(text);
}

void cInstallProgress::OnDownloadProgress(float percent) {
    if (!m_window || m_totalSize == 0) return;
    const double reached = percent / 100.0 * m_currentSize + static_cast<double>(m_sizeReached);
    m_window->Update(static_cast<float>(reached / static_cast<double>(m_totalSize)));
}

}  // namespace engine
