#include "framework/objects/Kernel.h"

#include <new>

namespace gelvan {
namespace {

// Holds the kernel's one reference. It is no smart pointer, so that a process which exits in the middle of a compile
// does not take the kernel away from under it.
std::atomic<cKernel*> g_kernel = nullptr;
thread_local tHandle t_currentContext = kNoHandle;

cKernel& RunningKernel() {
    cKernel* kernel = GetKernel();
    if (!kernel) throw errors::InvalidFunctionCall;
    return *kernel;
}

tResult<tInterfacePtr<cObject>> Construct(const tClassInfo& info) {
    try {
        return info.create();
    } catch (const tErrorID& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return errors::MemoryFull;
    }
}

}  // namespace

tResult<tInterfacePtr<cObject>> cObjectFactory::CreateInstance(InterfaceId interfaceId, ClassId classId) const {
    cContext* context = m_kernel.GetContext();
    if (!context) return errors::InvalidFunctionCall;
    const tClassInfo* info = cClassRegistry::FindClassInfo(classId);
    if (!info) return errors::ObjectNotRegistered;

    const bool shared = info->policy != InstancePolicy::PerRequest;
    if (cObject* existing = shared ? context->GetInstance(classId) : nullptr) {
        return existing->QueryInterface(interfaceId);
    }
    tResult<tInterfacePtr<cObject>> created = Construct(*info);
    if (!created) return created;
    if (!created.Value()->Implements(interfaceId)) return errors::InterfaceNotFound;
    if (!shared) return created;
    // Two threads may have made a process-wide class at once; both go on with the one that was registered first.
    return tInterfacePtr<cObject>(&context->RegisterInstance(classId, created.Value()));
}

cKernel::cKernel() {
    m_defaultContext = PushContext();
}

tHandle cKernel::PushContext() {
    auto context = MakeObject<cContext>(*m_registry);
    const std::scoped_lock lock(m_mutex);
    return t_currentContext = m_contexts.Add(std::move(context));
}

bool cKernel::ReleaseContext(tHandle handle) {
    const tInterfacePtr<cKernel> outliveThisCall(this);
    cContext* context = handle != kCurrentContext ? GetContext(handle) : nullptr;
    if (!context) return false;
    context->Close();
    SetCurrentContext(kNoHandle);
    {
        const std::scoped_lock lock(m_mutex);
        m_contexts.Remove(handle);
        if (m_contexts.GetCount() != 0) return true;
    }
    m_registry->Instances().ReleaseAll();
    TComPtr<cKernel>::Adopt(g_kernel.exchange(nullptr)).Reset();
    return true;
}

tHandle cKernel::GetCurrentContextHandle() {
    return t_currentContext;
}

void cKernel::SetCurrentContext(tHandle handle) {
    t_currentContext = handle;
}

cContext* cKernel::GetContext(tHandle handle) const {
    const std::scoped_lock lock(m_mutex);
    const tInterfacePtr<cContext>* context = m_contexts.Get(handle == kCurrentContext ? t_currentContext : handle);
    return context ? context->Get() : nullptr;
}

tErrorID CreateKernel() {
    if (GetKernel()) return errors::InvalidFunctionCall;
    try {
        if (const tErrorID status = cClassRegistry::BuildClassMap(); status.Failed()) return status;
        g_kernel = MakeObject<cKernel>().Detach();
        return errors::NoError;
    } catch (const std::bad_alloc&) {
        return errors::MemoryFull;
    }
}

cKernel* GetKernel() {
    return g_kernel;
}

void CloseDefaultContext() {
    if (cKernel* kernel = GetKernel()) kernel->ReleaseContext(kernel->GetDefaultContextHandle());
}

cScopedContext::cScopedContext() : m_kernel(RunningKernel()), m_handle(m_kernel.PushContext()) {}

cScopedContext::~cScopedContext() {
    m_kernel.ReleaseContext(m_handle);
}

}  // namespace gelvan
