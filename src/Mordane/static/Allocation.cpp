#include <Mordane/Allocation.h>
#include <Mordane/Exception.h>

#include <atomic>

namespace {

std::atomic<WmxNewHandlerFunction> g_newHandler = WmxNewHandler;

}  // namespace

bool WmxNewHandler(std::size_t) {
    WmxThrowMemoryException();
}

WmxNewHandlerFunction WmxSetNewHandler(WmxNewHandlerFunction handler) {
    return g_newHandler.exchange(handler);
}

std::unique_ptr<void, WmxFree> WmxAllocate(std::size_t size) {
    for (;;) {
        std::unique_ptr<void, WmxFree> block(std::malloc(size));
        const WmxNewHandlerFunction handler = g_newHandler;
        if (block || !handler || !handler(size)) return block;
    }
}
