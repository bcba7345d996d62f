#include "tools/Allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "tools/Exception.h"

namespace Tools {
namespace {

std::atomic<NewHandler> g_newHandler = +[](std::size_t) -> bool { ThrowOutOfMemory(); };

}  // namespace

NewHandler SetNewHandler(NewHandler handler) {
    return g_newHandler.exchange(handler);
}

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        if (const NewHandler handler = g_newHandler; !handler || handler(size)) throw std::bad_alloc();
    }
}

}  // namespace Tools
