#pragma once

#include <Mordane/ModuleState.h>

// The module object. A library has one static object of this class or a derived one, and with it gets its exports:
// DllMain, DllGetClassObject, DllCanUnloadNow, DllRegisterServer and DllUnregisterServer.
//
// A library that is linked rather than loaded starts with `platform::AttachModule(WmxThisModule())`.
class CWmxApp : platform::NonCopyable {
public:
    CWmxApp();
    virtual ~CWmxApp() = default;

    // Opens the module's error log and starts its record. A failure fails the load.
    virtual HRESULT InitInstance();
    virtual void ExitInstance();

    // Set before `InitInstance` is called.
    HINSTANCE m_instance = nullptr;
};
