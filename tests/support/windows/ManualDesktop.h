#pragma once

#include <platform/Desktop.h>
#include <platform/Window.h>

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <utility>

inline void PrintTo(const POINT& point, std::ostream* out) {
    *out << '(' << point.x << ',' << point.y << ')';
}

inline void PrintTo(const SIZE& size, std::ostream* out) {
    *out << size.cx << 'x' << size.cy;
}

inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << '(' << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom << ')';
}

namespace test {

// Stands in for the desktop while it lives. Time passes only when a test says so, and nothing comes that the test has
// not queued, so a capture loop that runs out of input ends instead of hanging.
class ManualDesktop final : public platform::Desktop, platform::NonCopyable {
public:
    static constexpr COLORREF kHighlight = platform::MakeColor(0, 64, 0);
    static constexpr COLORREF kShadow = platform::MakeColor(128, 128, 128);

    ManualDesktop() { platform::SetDesktop(this); }
    ~ManualDesktop() override { platform::SetDesktop(nullptr); }

    RECT workArea{0, 0, 1280, 800};
    int scrollBarThickness = 0;

    // Moves the clock, and dispatches what is then due.
    void Advance(std::chrono::milliseconds time) {
        m_now += time;
        platform::DispatchPending();
    }

    // Dispatches what other threads post until the condition holds; false when they fall silent first.
    template <class Condition>
    [[nodiscard]] bool RunUntil(Condition done) {
        constexpr std::chrono::seconds kPatience(60);
        for (platform::DispatchPending(); !done(); platform::DispatchPending()) {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait_for(lock, kPatience, [this] { return std::exchange(m_woken, false); })) return false;
        }
        return true;
    }

    bool Pump() override { return false; }
    void Wake() override {
        const std::scoped_lock lock(m_mutex);
        m_woken = true;
        m_wake.notify_all();
    }
    void WakeAt(std::optional<std::chrono::milliseconds>) override {}
    std::chrono::milliseconds Now() const override { return m_now; }
    RECT WorkArea() const override { return workArea; }
    int ScrollBarThickness() const override { return scrollBarThickness; }

    COLORREF Color(platform::SysColor color) const override {
        switch (color) {
            case platform::SysColor::WindowText: return platform::kBlack;
            case platform::SysColor::Highlight: return kHighlight;
            case platform::SysColor::ButtonShadow: return kShadow;
            default: return platform::kWhite;
        }
    }

private:
    std::chrono::milliseconds m_now{};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
};

}  // namespace test
