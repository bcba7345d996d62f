#include <Mordane/ErrorLog.h>
#include <Mordane/ModuleState.h>
#include <Ondrix/Ondrix.h>

#include "scene/SceneEngine.h"
#include "scene/SceneWndCls.h"
#include "text/ZEMLWndCls.h"
#include "tree/TreeWndCls.h"
#include "windows/MSDIManagerWndCls.h"
#include "windows/PlayerWndCls.h"
#include "windows/TestWinProc.h"

namespace {

using platform::Cursor;

struct CWndClassFactory {
    const char* name;
    LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM);
    std::optional<Cursor> cursor;
    // What the class needs process-wide, if anything.
    void (*start)() = nullptr;
    void (*end)() = nullptr;
};

constexpr CWndClassFactory g_FactoryList[] = {
    {kTextViewWindowClass, StaticWinProc<CZEMLWndCls>, Cursor::IBeam},
    {kFrameListWindowClass, StaticWinProc<CMSDIManagerWndCls>, Cursor::Arrow},
    {kPreviewWindowClass, StaticWinProc<CPlayerWndCls>, Cursor::Arrow},
    {kSceneWindowClass, StaticWinProc<CSceneWndCls>, std::nullopt, InitEngine, UninitEngine},
    {kTreeWindowClass, StaticWinProc<CTreeWndCls>, std::nullopt},
    {kTestWindowClass, StaticWinProc<CTestWinProc>, Cursor::Arrow},
};

int g_cReg = 0;

}  // namespace

void InitWindowClass() {
    if (g_cReg++ != 0) return;
    Check(platform::AttachModule(WmxThisModule()));
    for (const CWndClassFactory& factory : g_FactoryList) {
        if (!platform::RegisterClass({factory.name, factory.procedure, factory.cursor})) {
            WmxThrow(ToResult(SystemError::ClassAlreadyExists));
        }
        if (factory.start) factory.start();
    }
}

void UninitWindowClass() {
    if (g_cReg == 0 || --g_cReg != 0) return;
    for (const CWndClassFactory& factory : g_FactoryList) {
        try {
            platform::UnregisterClass(factory.name);
            if (factory.end) factory.end();
        } catch (const CWmxException&) {
            g_Log.Empty();
        }
    }
}
