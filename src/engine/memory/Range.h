#pragma once

#include <cstddef>
#include <optional>

namespace engine {

// How long the view asked for is in a source of `total` bytes: size 0 means all the rest. Nothing when it does not fit.
inline std::optional<std::size_t> ViewLength(std::size_t size, std::size_t offset, std::size_t total) {
    if (offset > total || size > total - offset) return std::nullopt;
    return size != 0 ? size : total - offset;
}

}  // namespace engine
