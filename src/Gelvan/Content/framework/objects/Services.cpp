#include "framework/objects/Services.h"

#include "framework/objects/Kernel.h"

namespace gelvan {

cContext& CurrentContext() {
    const cKernel* kernel = GetKernel();
    cContext* context = kernel ? kernel->GetContext() : nullptr;
    if (!context) throw errors::InvalidFunctionCall;
    return *context;
}

const cWString& GetCompilePath() {
    return CurrentContext().GetCompilePath();
}

tInterfacePtr<cObject> CreateObject(ClassId id) {
    const cKernel* kernel = GetKernel();
    if (!kernel) throw errors::InvalidFunctionCall;
    return kernel->GetObjectFactory().CreateInstance(InterfaceId::Object, id).Value();
}

cObject& GetServiceObject(ClassId id) {
    if (cObject* existing = CurrentContext().GetInstance(id)) return *existing;
    // Nobody would keep such an object alive behind the reference.
    if (cClassRegistry::GetClassFlags(id) == InstancePolicy::PerRequest) throw errors::InvalidFunctionCall;
    return *CreateObject(id);
}

std::uint64_t GetServiceStamp() {
    return std::uint64_t{cInstanceMap::GetRemovalCount()} << 32 | cKernel::GetCurrentContextHandle();
}

}  // namespace gelvan
