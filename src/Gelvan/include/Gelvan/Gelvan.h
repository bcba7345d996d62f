// The compiler library: its three exports, which are bound by name, and the compiler object that they hand out.
#pragma once

#include <Gelvan/ProgressNotification.h>
#include <platform/Module.h>

inline constexpr CLSID CLSID_Gelvan = MakeGuid("{73FCBE30-65A4-4258-890E-80FD52020B51}");
inline constexpr IID IID_Gelvan = MakeGuid("{D950A6EA-AD06-4639-BD8B-517FC909A2CF}");
inline constexpr IID IID_GelvanSystem = MakeGuid("{57869E41-270B-4527-9462-72795B739128}");

// Compiles one document at a time. Different objects may compile on different threads at once.
struct CORVATH_API Gelvan : IUnknown {
    static constexpr const IID& kId = IID_Gelvan;

    // Compiles a ZEML file, on the calling thread; relative names in it are looked for in `folder`. E_FAIL leaves no
    // output, and the reasons went to the callback, which must not be null. An empty path changes nothing.
    virtual HRESULT Compile(const char16_t* documentPath, ZSProgressNotificationCB* callback,
                            const char16_t* folder) = 0;
    // The ZRF stream of the last compile, which this object owns until the next; else null, 0 and E_FAIL.
    virtual HRESULT GetOutput(const std::uint8_t** buffer, DWORD* size) = 0;
    // Always E_FAIL.
    virtual HRESULT Reserved() = 0;
    // In system mode the next compiles start as markup 1.2 and are validated against the system DTD.
    virtual HRESULT SetMode(bool systemMode) = 0;

protected:
    ~Gelvan() = default;
};

using GelvanSystem = Gelvan;

inline constexpr std::string_view kGelvanLibrary = "libGelvan.so";
// Where the shipped settings lie, under HKEY_LOCAL_MACHINE.
inline constexpr char16_t kGelvanSettingsKey[] = u"Software\\Vellastrom\\Corvath Evaluation Edition\\Gelvan";

// The exports. Compiles run between Initialize and UnInitialize, which may be repeated but not nested.
struct GelvanExports {
    HRESULT (*Initialize)(const char16_t* settingsKey) = nullptr;
    HRESULT (*UnInitialize)() = nullptr;
    HRESULT (*CreateCompilerObject)(CLSID classId, IID interfaceId, void** out) = nullptr;

    // Loads the library and binds all three.
    [[nodiscard]] HRESULT Load() {
        HINSTANCE module = nullptr;
        if (const HRESULT result = platform::LoadModule(kGelvanLibrary, module); Failed(result)) return result;
        Initialize = module->Find<HRESULT(const char16_t*)>("Initialize");
        UnInitialize = module->Find<HRESULT()>("UnInitialize");
        CreateCompilerObject = module->Find<HRESULT(CLSID, IID, void**)>("CreateCompilerObject");
        return Initialize && UnInitialize && CreateCompilerObject ? S_OK : ToResult(SystemError::ProcedureNotFound);
    }
};
