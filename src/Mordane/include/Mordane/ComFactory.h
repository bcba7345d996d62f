#pragma once

#include <Mordane/ComBase.h>
#include <platform/Components.h>

// The class factory and registration of one class. A static object of this class makes the class creatable by its id:
//
//     CComFactory g_factory(CLSID_History, CComFactory::Create<CHistory>, "name", "name.1", "description");
//
// The texts are not copied.
class CComFactory final : public IClassFactory, platform::NonCopyable {
public:
    using Creator = CComBase* (*)();

    template <class Object>
    static CComBase* Create() {
        return new Object();
    }

    CComFactory(const CLSID& clsid, Creator create, std::string_view versionIndependentProgId, std::string_view progId,
                std::string_view description);

    HRESULT QueryInterface(const IID& iid, void** out) override;
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override { return --m_references; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override;
    HRESULT LockServer(bool lock) override;

    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

    const CLSID& ClassId() const { return m_registration.clsid; }
    // The module's next older factory.
    CComFactory* Next() const { return m_next; }

    static bool IsServerLocked();

private:
    std::atomic<std::uint32_t> m_references = 1;
    platform::ClassRegistration m_registration;
    Creator m_create;
    CComFactory* m_next;
};
