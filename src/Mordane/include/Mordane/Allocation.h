// Raw memory under the module's own new-handler. The global `operator new` is left alone, so this is only for blocks
// whose owner wants to hear of a failure that way.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

// Answers whether the allocation is to be tried again.
using WmxNewHandlerFunction = bool (*)(std::size_t size);

// The handler that a module starts with: raises the out-of-memory exception.
bool WmxNewHandler(std::size_t size);

// Returns the handler that was there.
WmxNewHandlerFunction WmxSetNewHandler(WmxNewHandlerFunction handler);

struct WmxFree {
    void operator()(void* block) const { std::free(block); }
};

// Null when there is no handler or it gives up.
std::unique_ptr<void, WmxFree> WmxAllocate(std::size_t size);
