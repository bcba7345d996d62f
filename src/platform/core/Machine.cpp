#include <platform/Files.h>
#include <platform/Machine.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <sys/utsname.h>

namespace platform {
namespace {

void DescribeSystem(MachineInfo& machine) {
    utsname system{};
    if (::uname(&system) != 0) return;
    machine.hostName = system.nodename;
    machine.systemName = system.sysname;
    machine.systemDescription = Concat(system.release, ' ', system.machine);
    if (const auto numbers = Split(system.release, '.'); numbers.size() >= 2) {
        machine.systemVersion = Concat(numbers[0], '.', std::to_string(LeadingInteger(numbers[1])));
    }
}

void DescribeProcessor(MachineInfo& machine) {
    Bytes listing;
    if (Failed(ReadFile("/proc/cpuinfo", listing))) return;
    for (const std::string_view line : Split(AsText(listing), '\n')) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;  // the end of the first processor
        const std::string_view name = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (name == "model name") machine.processor = value;
        if (name == "cpu MHz") machine.processorMegahertz = LeadingInteger(value);
        if (name == "flags") machine.hasMmx = Concat(' ', value, ' ').find(" mmx ") != std::string::npos;
    }
}

}  // namespace

MachineInfo DescribeMachine() {
    MachineInfo machine;
    DescribeSystem(machine);
    DescribeProcessor(machine);
    return machine;
}

}  // namespace platform
