// Loosely typed values that cross component interfaces.
#pragma once

#include <platform/Types.h>

#include <optional>
#include <string>
#include <variant>

// A wide text that may be absent, which is not the same as empty.
using BSTR = std::optional<std::u16string>;

using VARIANT = std::variant<std::monostate, bool, LONG, BSTR>;
