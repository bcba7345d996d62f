#include "support/FreshMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstring>

// The sanitizer's malloc calls these after each allocation and before each release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace test {
namespace {

constexpr int kNoFill = -1;
std::atomic<int> g_fill = kNoFill;

void FillFresh(const volatile void* block, std::size_t size) {
    const int fill = g_fill.load(std::memory_order_relaxed);
    if (fill != kNoFill) std::memset(const_cast<void*>(block), fill, size);
}

void KeepFreed(const volatile void*) {}

// Under the thread sanitizer, the hook's writes are followed by false reports: getcwd, writing into the block that it
// has just been given, is taken for a use after free. Its tests look for races, not for unwritten pixels, so they run
// without the hook.
#if defined(__SANITIZE_THREAD__)
constexpr bool kHookable = false;
#elif defined(__has_feature)
constexpr bool kHookable = !__has_feature(thread_sanitizer);
#else
constexpr bool kHookable = true;
#endif

}  // namespace

FreshMemory::FreshMemory(std::uint8_t fill) {
    static const bool hooked = kHookable && __sanitizer_install_malloc_and_free_hooks &&
                               __sanitizer_install_malloc_and_free_hooks(FillFresh, KeepFreed) != 0;
    static_cast<void>(hooked);
    g_fill = fill;
    // glibc fills fresh blocks with the complement of the value that it is given.
    mallopt(M_PERTURB, fill ^ 0xFF);
}

FreshMemory::~FreshMemory() {
    mallopt(M_PERTURB, 0);
    g_fill = kNoFill;
}

}  // namespace test
