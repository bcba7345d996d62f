#include <Mordane/ErrorLog.h>
#include <Tavrel/Library.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/bars/MenuEx.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <platform/Desktop.h>
#include <platform/MessageBox.h>

#include <QApplication>

#include <optional>

#include "Style.h"
#include "dialogs/ModalWatch.h"

namespace {

std::optional<CModalWatch> g_modalWatch;

}  // namespace

HRESULT InitUserInterface() {
    // Without the error-report component the library runs on, and logs nothing.
    g_Log.Create();
    if (const HRESULT result = WmxInitModuleInstance(WmxThisModule()); Failed(result)) return result;

    QApplication::setStyle(new CStyle);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setWindowIcon(WmxLoadIcon(IDI_CORVATH));
    platform::SetMessagePresenter([](HWND, std::string_view text, std::string_view caption) {
        ShowMessageBox(nullptr, ToQString(text), ToQString(caption));
    });
    platform::SetUnhandledExceptionHandler([](const std::exception_ptr& error) { ShowError(nullptr, error); });
    g_modalWatch.emplace();
    return S_OK;
}

void UninitUserInterface() {
    WmxUninitModuleInstance();
    g_Log.Destroy();
    platform::SetUnhandledExceptionHandler({});
    platform::SetMessagePresenter({});
    CMenuEx::UnInitialize();
    g_modalWatch.reset();
}

WMX_MODULE_STATE* WmxGetResourceState() {
    return _WmxGetStaticModuleState();
}

QString LoadResourceString(std::int32_t id) {
    const WMX_MAINTAIN_STATE ownStrings(WmxGetResourceState());
    return ToQString(WmxLoadString(id));
}
