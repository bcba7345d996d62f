#pragma once

#include <engine/Error.h>

#include <string>

namespace test {

struct EngineError {
    static constexpr std::int32_t kNone = -1;

    std::int32_t id = kNone;
    bool fatal = false;
    std::string text;
};

// The engine error that the action raises, if any.
template <class Action>
EngineError EngineErrorOf(Action action) {
    try {
        action();
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
        return {error->Id(), error->Fatal(), error->Text()};
    }
    return {};
}

}  // namespace test
