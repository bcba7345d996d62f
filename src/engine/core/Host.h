#pragma once

#include <engine/EntryPoint.h>
#include <engine/Providers.h>

namespace engine {

// The engine's entry point if something has created it already. Reporting must not create it, as that can fail too.
inline IEntryPoint* FindEntryPoint(IDatabaseProvider& database) {
    return static_cast<IEntryPoint*>(database.FindRegisteredObject(kEntryPointId, {}));
}

}  // namespace engine
