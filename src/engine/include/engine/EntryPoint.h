#pragma once

#include <engine/Types.h>
#include <platform/Types.h>

#include <string>

namespace engine {

// The engine's view of the program that hosts it: object (0, 0).
class IEntryPoint : public IEngineObject {
public:
    // The folder or URL against which relative paths are resolved.
    virtual std::string BaseLocation() = 0;
    // The window that shows the progress of an update; may be none.
    virtual HWND HostWindow() = 0;
    // The caption of message boxes; may be null.
    virtual const char* Caption() = 0;
};

}  // namespace engine
