// The compiler's statuses in tests that link GelvanInternals.
#pragma once

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <ostream>

#include "framework/Errors.h"

namespace gelvan {

inline void PrintTo(tErrorID status, std::ostream* out) {
    *out << platform::ToHex(status.Code()) << ' ' << platform::ToUtf8(status.Message());
}

// The status that the action throws, or NoError.
template <class Action>
tErrorID Thrown(Action action) {
    try {
        action();
    } catch (const tErrorID& status) {
        return status;
    }
    return errors::NoError;
}

}  // namespace gelvan
