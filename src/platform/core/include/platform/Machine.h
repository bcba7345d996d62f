// What a bug report says about the machine. Whatever cannot be found out is absent.
#pragma once

#include <platform/Types.h>

#include <optional>
#include <string>

namespace platform {

struct MachineInfo {
    std::optional<std::string> hostName;
    std::optional<std::string> systemName;         // "Linux"
    std::optional<std::string> systemVersion;      // "6.1"
    std::optional<std::string> systemDescription;  // the kernel's release and architecture
    std::optional<std::string> processor;
    std::optional<int> processorMegahertz;
    bool hasMmx = false;
};

CORVATH_API MachineInfo DescribeMachine();

}  // namespace platform
