#pragma once

#include <mutex>

#include "framework/objects/Context.h"
#include "framework/values/Containers.h"

namespace gelvan {

class cKernel;

// Creates objects by class id in the calling thread's current context.
class cObjectFactory {
public:
    explicit cObjectFactory(cKernel& kernel) : m_kernel(kernel) {}

    // A new object or the existing instance, as the class's policy says. Fails with InvalidFunctionCall on a thread
    // without a context, ObjectNotRegistered for an unknown class, InterfaceNotFound, or the constructor's status.
    tResult<tInterfacePtr<cObject>> CreateInstance(InterfaceId interfaceId, ClassId classId) const;

private:
    cKernel& m_kernel;
};

// The library's one root object: the live contexts, which of them is current on each thread, the class registry and
// the object factory. It lives from CreateKernel until its last context is released. Safe between threads.
class cKernel : public TObject<InterfaceId::Kernel> {
public:
    // Stands for the calling thread's current handle in GetContext.
    static constexpr tHandle kCurrentContext = 0xFFFFFFFF;

    cKernel();

    // Makes a new context and makes it current on the calling thread.
    tHandle PushContext();
    // Closes and destroys the context, and leaves the calling thread without one. The last context takes the
    // process-wide instances and the kernel with it. False for an unknown handle.
    bool ReleaseContext(tHandle handle);

    bool IsDefaultContextCurrent() const { return GetCurrentContextHandle() == m_defaultContext; }
    tHandle GetDefaultContextHandle() const { return m_defaultContext; }
    static tHandle GetCurrentContextHandle();
    static void SetCurrentContext(tHandle handle);
    void ResetCurrentContext() const { SetCurrentContext(m_defaultContext); }
    // Null for a handle that names no context.
    cContext* GetContext(tHandle handle = kCurrentContext) const;

    const cObjectFactory& GetObjectFactory() const { return m_factory; }

private:
    tInterfacePtr<cClassRegistry> m_registry = MakeObject<cClassRegistry>();
    cObjectFactory m_factory{*this};
    mutable std::mutex m_mutex;
    TList<tInterfacePtr<cContext>> m_contexts;
    tHandle m_defaultContext = kNoHandle;
};

// Creates the kernel with its default context, current on the calling thread. InvalidFunctionCall when there is one.
tErrorID CreateKernel();
// Null before CreateKernel and after the last context has gone.
cKernel* GetKernel();
void CloseDefaultContext();

// A context of its own for the calling thread, for as long as this lives. Throws when there is no kernel.
class cScopedContext {
public:
    cScopedContext();
    ~cScopedContext();
    cScopedContext(const cScopedContext&) = delete;
    cScopedContext& operator=(const cScopedContext&) = delete;

private:
    cKernel& m_kernel;
    tHandle m_handle;
};

}  // namespace gelvan
