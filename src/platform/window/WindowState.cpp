#include "WindowState.h"

#include <platform/Desktop.h>

namespace platform {

WindowTable& WindowTable::Instance() {
    // Never destroyed: windows left at exit hold objects of libraries that have already shut down.
    static auto* const table = new WindowTable;
    return *table;
}

std::shared_ptr<WindowState> WindowTable::Add() {
    auto window = std::make_shared<WindowState>();
    const std::scoped_lock lock(m_mutex);
    window->handle = HWND{++m_lastId};
    m_windows.emplace(window->handle, window);
    return window;
}

void WindowTable::Remove(HWND window) {
    std::shared_ptr<WindowState> removed;  // let go of outside the lock
    const std::scoped_lock lock(m_mutex);
    if (auto node = m_windows.extract(window)) removed = std::move(node.mapped());
}

std::shared_ptr<WindowState> WindowTable::Find(HWND window) const {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<WindowState>> WindowTable::All() const {
    const std::scoped_lock lock(m_mutex);
    std::vector<std::shared_ptr<WindowState>> all;
    all.reserve(m_windows.size());
    for (const auto& entry : m_windows) all.push_back(entry.second);
    return all;
}

bool WindowTable::Push(HWND window, QueueEntry entry) {
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_windows.find(window);
        if (found == m_windows.end()) return false;
        found->second->queue.push_back(std::move(entry));
    }
    GetDesktop().Wake();
    return true;
}

std::optional<QueueEntry> WindowTable::Pop(WindowState& window) {
    const std::scoped_lock lock(m_mutex);
    if (window.queue.empty()) return std::nullopt;
    std::optional<QueueEntry> entry = std::move(window.queue.front());
    window.queue.pop_front();
    return entry;
}

std::size_t WindowTable::QueueLength(const WindowState& window) const {
    const std::scoped_lock lock(m_mutex);
    return window.queue.size();
}

}  // namespace platform
