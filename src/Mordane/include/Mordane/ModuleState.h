// The record that says which module some code belongs to.
//
// The foundation's static part (the target MordaneStatic) is linked into every library and program, so each has its
// own record, with its own class factories, messages and strings. One further record is shared by the whole process.
#pragma once

#include <platform/Messages.h>
#include <platform/Module.h>

class CComFactory;
class CWmxApp;

struct WMX_MODULE_STATE {
    HINSTANCE instance = nullptr;
    std::string path;
    std::string name;  // the file name, with its extension
    CWmxApp* app = nullptr;
    CComFactory* firstFactory = nullptr;  // the newest
    bool flag = false;
    std::uint32_t programWord = 0;  // in the process-wide record, the program's to use
    bool programFlag = false;
    std::vector<platform::TextTable> messages;
    std::vector<platform::TextTable> strings;
};

CORVATH_API WMX_MODULE_STATE* _WmxGetGlobalModuleState();
WMX_MODULE_STATE* _WmxGetStaticModuleState();

// Of the calling thread's current record: the process-wide one, unless a `WMX_MAINTAIN_STATE` says otherwise.
HINSTANCE _WmxGetInstanceHandle();
const std::string& _WmxGetInstanceName();

// The module that the calling code was linked into.
HINSTANCE WmxThisModule();

HRESULT WmxInitModuleInstance(HINSTANCE instance);
void WmxUninitModuleInstance();

// Makes a record the current one of this thread for the length of a scope.
class WMX_MAINTAIN_STATE : platform::NonCopyable {
public:
    explicit WMX_MAINTAIN_STATE(WMX_MODULE_STATE* state);
    ~WMX_MAINTAIN_STATE();

private:
    WMX_MODULE_STATE* m_previous;
};

// A static object of this class gives its module the texts of its error codes:
//
//     constexpr platform::TextEntry kMessages[] = {{errors::CannotOpen, "Cannot open %1"}};
//     const CMessageTable g_messages(kMessages);
struct CMessageTable {
    explicit CMessageTable(platform::TextTable table) { _WmxGetStaticModuleState()->messages.push_back(table); }
};

// The same for the texts that `WmxLoadString` finds.
struct CStringTable {
    explicit CStringTable(platform::TextTable table) { _WmxGetStaticModuleState()->strings.push_back(table); }
};

// A code's text from this module's message tables, or else the platform's.
std::optional<std::string_view> WmxFindMessage(HRESULT code);

// A string of the current record, or else of this module; empty when neither has it.
std::string_view WmxLoadString(std::int32_t id);
