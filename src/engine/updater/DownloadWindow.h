#pragma once

#include <platform/Types.h>

#include <string>

namespace engine {

// A line of text and a progress bar over the bottom of a host window, until the object goes. Any thread may own it.
class cDownloadWindow : platform::NonCopyable {
public:
    explicit cDownloadWindow(HWND host);
    ~cDownloadWindow();

    void Update(std::string_view text);
    // 1 fills the track.
    void Update(float progress);

private:
    void Repaint() const;

    HWND m_host;
    std::string m_text;
    float m_progress = 0;
};

}  // namespace engine
