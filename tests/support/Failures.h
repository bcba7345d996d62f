#pragma once

#include <Mordane/Exception.h>

#include <optional>

namespace test {

// The exception that the action raises, or nothing.
template <class Action>
std::optional<CWmxException> Raised(Action action) {
    try {
        action();
    } catch (const CWmxException& error) {
        return error;
    }
    return std::nullopt;
}

// Its code, or S_OK.
template <class Action>
HRESULT RaisedCode(Action action) {
    const auto error = Raised(action);
    return error ? error->Code() : S_OK;
}

}  // namespace test
