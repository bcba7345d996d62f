#pragma once

#include <mutex>

namespace gelvan {

// A mutex that its owner may take again. Hold it with std::scoped_lock unless it must outlast a call.
class cMutex : public std::recursive_mutex {
public:
    bool Wait() {
        lock();
        return true;
    }
    void Signal() { unlock(); }
};

}  // namespace gelvan
