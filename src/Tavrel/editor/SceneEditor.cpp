#include <Lunnet/IHidableDlgManager.h>
#include <Mordane/ErrorLog.h>
#include <Ondrix/FrameListMessages.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <Tavrel/editor/SceneEditor.h>
#include <platform/Components.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/ScopeExit.h>
#include <platform/Window.h>

#include <QCoreApplication>

#include "editor/SceneFrameWnd.h"

using platform::FromParam, platform::SendMessage;

namespace {

// The frame manager lists message windows. Each of this class owns one frame and passes its messages on.
constexpr char kFrameWindowClass[] = "vellastrom.frame";

CSceneFrameWnd* FrameOf(HWND window) {
    return static_cast<CSceneFrameWnd*>(platform::GetWindowObject(window).get());
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool isFrameMessage = message >= WM_FRAME_CLOSE && message <= WM_FRAME_ACTIVATE_SITE;
    return isFrameMessage ? SendToWidget(FrameOf(window), message, wParam, lParam)
                          : platform::DefWindowProc(window, message, wParam, lParam);
}

// The settings are read before there is a window to tell, and the user may not see the terminal.
void ReportDamagedSettings(QWidget* frame) {
    const std::optional<platform::DamagedRegistryFile> file = platform::TakeDamagedRegistryFile();
    if (!file) return;
    const QString read = "Your settings could not be read, and Corvath has started with its own. ";
    const QString path = ToQString(file->path);
    ShowMessageBox(frame, file->setAside ? read + "The file that held them has been kept as \"" + path + "\"."
                                         : read + "The file that holds them could not be set aside, and stays as \"" +
                                               path + "\".");
}

// A frame closes from inside its own handlers.
void DeleteLater(CSceneFrameWnd* frame) {
    frame->hide();
    frame->deleteLater();
}

}  // namespace

CSceneEditor::CSceneEditor(std::function<void()> onLastFrameClosed)
    : m_onLastFrameClosed(std::move(onLastFrameClosed)) {
    if (!m_manager.Create()) throw CWmxException(u"The frame manager could not be created.", E_FAIL);
    platform::RegisterClass({kFrameWindowClass, FrameProc});
}

CSceneEditor::~CSceneEditor() {
    // The frames close their documents, for which the manager has to be there still.
    for (const HWND window : FrameWindows()) SendMessage(m_manager.GetSafeHwnd(), MSDIM_DESTROY, window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::UnregisterClass(kFrameWindowClass);
    // The settings are saved now, and the user has to hear when they could not be: once, with the first reason.
    SaveDialogChoices();
    try {
        m_manager.DestroyWindow();
    } catch (const CWmxException& failure) {
        KeepSettingsFailure(failure);
    }
    if (m_settingsFailure) ShowError(nullptr, m_settingsFailure);
}

void CSceneEditor::KeepSettingsFailure(const CWmxException& failure) {
    if (!m_settingsFailure) m_settingsFailure = std::make_exception_ptr(failure);
}

// They would otherwise be written when their library goes, after the last message box.
void CSceneEditor::SaveDialogChoices() {
    TComPtr<IHidableDlgManager> choices;
    if (Failed(platform::CoCreateInstance(CLSID_HidableDlgManager, choices))) return;
    if (const HRESULT result = choices->SaveDlgStates(); Failed(result)) {
        KeepSettingsFailure(SettingsNotSaved(CWmxException(result)));
    }
}

CSceneFrameWnd& CSceneEditor::NewScene() {
    return CreateFrame(std::nullopt);
}

CSceneFrameWnd& CSceneEditor::OpenScene(const std::string& name) {
    // Reading overlooks a name's case and writing does not, so the document has to know the real one.
    const std::string path = platform::AbsolutePath(platform::ResolveCase(name));
    if (CSceneFrameWnd* open = FindFrame(path)) {
        open->Activate();
        return *open;
    }
    CSceneFrameWnd& frame = CreateFrame(path);
    frame.OnOpened();
    return frame;
}

CSceneFrameWnd& CSceneEditor::CreateFrame(const std::optional<std::string>& path) {
    auto document = std::make_unique<COpenScene>(*m_manager.GetDocManager(), path);

    const CREATESTRUCT create{kFrameWindowClass};
    const auto window = FromParam<HWND>(SendMessage(m_manager.GetSafeHwnd(), MSDIM_CREATE, 0, &create));
    if (window == HWND::None) WmxThrow(E_FAIL);
    platform::ScopeExit undo([&] { SendMessage(m_manager.GetSafeHwnd(), MSDIM_DESTROY, window); });
    const std::shared_ptr<CSceneFrameWnd> frame(new CSceneFrameWnd(*this, window, std::move(document)), DeleteLater);
    platform::SetWindowObject(window, frame);
    undo.Dismiss();

    const RECT place = platform::GetWindowRect(window);
    frame->setGeometry(place.left, place.top, place.Width(), place.Height());
    frame->show();
    QMetaObject::invokeMethod(
        frame.get(), [window = frame.get()] { ReportDamagedSettings(window); }, Qt::QueuedConnection);
    return *frame;
}

void CSceneEditor::DestroyFrame(HWND frame) {
    SendMessage(m_manager.GetSafeHwnd(), MSDIM_DESTROY, frame);
    if (SendMessage(m_manager.GetSafeHwnd(), MSDIM_GETFRAMECOUNT) == 0 && m_onLastFrameClosed) m_onLastFrameClosed();
}

bool CSceneEditor::CloseAll() {
    return std::ranges::all_of(FrameWindows(), [](HWND frame) { return SendMessage(frame, WM_FRAME_CLOSE) != 0; });
}

std::vector<HWND> CSceneEditor::FrameWindows() const {
    const HWND manager = m_manager.GetSafeHwnd();
    std::vector<HWND> windows;
    for (LRESULT frame = SendMessage(manager, MSDIM_GETFIRSTFRAME); frame != 0;
         frame = SendMessage(manager, MSDIM_GETNEXTFRAME, frame)) {
        windows.push_back(FromParam<HWND>(frame));
    }
    return windows;
}

std::vector<CSceneFrameWnd*> CSceneEditor::GetFrames() const {
    std::vector<CSceneFrameWnd*> frames;
    std::ranges::transform(FrameWindows(), std::back_inserter(frames), FrameOf);
    return frames;
}

CSceneFrameWnd* CSceneEditor::FindFrame(const std::string& path) const {
    for (CSceneFrameWnd* frame : GetFrames()) {
        if (frame->GetDocument().IsFile(path)) return frame;
    }
    return nullptr;
}
