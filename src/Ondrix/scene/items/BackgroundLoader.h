#pragma once

#include <engine/Bitmap.h>
#include <platform/Types.h>

#include <atomic>
#include <functional>
#include <list>
#include <string>
#include <thread>

// Decodes the first frame of a picture or video on a thread of its own. The thread shares nothing with its owner and
// never waits for it: it only posts its results to a window, so that joining it cannot deadlock.
class CBackgroundLoader {
public:
    // Called on the user-interface thread, and only while the load is the current one.
    struct tReceiver {
        std::function<void(engine::cBitmap frame)> onFrame;
        std::function<void(std::string error)> onFinished;  // empty after a success
    };

    CBackgroundLoader() = default;
    ~CBackgroundLoader() { KillThread(); }

    // Retires the load before. Throws std::system_error when no thread can be started.
    void Start(HWND window, std::string path, tReceiver receiver);
    // The current load reports nothing more, and ends as soon as it can.
    void Retire();
    // Retires it, and waits until all threads have ended.
    void KillThread();

private:
    struct tLoad {
        std::atomic<bool> ended = false;
        std::jthread thread;
    };

    std::list<tLoad> m_loads;
};
