#pragma once

#include <engine/Error.h>

#include <string>

namespace components {

// The id of the errors whose text a component supplies itself.
inline constexpr std::int32_t kCannotDecode = 97;

// The only two reasons that a refused picture gives, whatever the library that read it said.
inline constexpr std::string_view kDamaged = "the file is damaged or ends early";
inline constexpr std::string_view kTooLarge = "it is too large";

[[noreturn]] inline void FailDecoding(std::string_view reason) {
    engine::Raise("The picture cannot be decoded: " + std::string(reason), kCannotDecode,
                  engine::Severity::Recoverable);
}

}  // namespace components
