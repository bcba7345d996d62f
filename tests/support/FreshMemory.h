// Memory that a reader never wrote shows up as the fill that fresh blocks were given: what the decoding tests and the
// picture fuzz target share.
#pragma once

#include <cstdint>

namespace test {

// While it lives, each block that malloc hands out starts out as `fill`: through glibc's M_PERTURB, and through the
// sanitizer's allocation hook, since a sanitizer's malloc ignores M_PERTURB. glibc does not fill small blocks that
// come from its per-thread cache.
class FreshMemory {
public:
    explicit FreshMemory(std::uint8_t fill);
    ~FreshMemory();
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
};

}  // namespace test
