#include "editor/SceneCompiler.h"

#include <Lunnet/ProgressNotifierId.h>
#include <Mordane/Exception.h>
#include <Tavrel/dialogs/LockDlg.h>
#include <platform/Components.h>
#include <platform/Files.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>
#include <platform/Window.h>

#include <future>
#include <thread>

namespace {

// Most compiles are over before a dialog could be read, and it would only flash.
constexpr std::chrono::milliseconds kPatience(300);

void WaitBehindLockDialog(const std::future<HRESULT>& compile, QWidget& frame) {
    CLockDlg dialog(&frame, QStringLiteral("Validation"), QStringLiteral("Compiling the scene, please wait..."), false,
                    CLockDlg::kNoTimeOut);
    HWND window = HWND::None;
    std::jthread watcher;
    dialog.DoModalEx(&window, [&] {
        watcher = std::jthread([&] {
            compile.wait();
            platform::PostMessage(window, WM_LOCKDLG_CLOSE, IDOK);
        });
    });
}

}  // namespace

class CSceneCompiler::CLibrary : public GelvanExports, platform::NonCopyable {
public:
    static std::shared_ptr<CLibrary> Share() {
        static std::weak_ptr<CLibrary> running;
        std::shared_ptr<CLibrary> library = running.lock();
        if (!library) running = library = std::make_shared<CLibrary>();
        return library;
    }

    CLibrary() {
        CheckFileResult(Load(), "load", kGelvanLibrary);
        CheckFileResult(Initialize(kGelvanSettingsKey), "start", kGelvanLibrary);
    }
    ~CLibrary() { UnInitialize(); }
};

CSceneCompiler::CSceneCompiler() {
    try {
        m_library = CLibrary::Share();
        Check(m_library->CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, m_compiler.PutVoid()));
        Check(platform::CoCreateInstance(CLSID_ProgressNotifier, m_notifier));
    } catch (const CWmxException&) {
        m_startError = std::current_exception();
    }
}

CSceneCompiler::~CSceneCompiler() = default;

std::optional<platform::Bytes> CSceneCompiler::Compile(const COpenScene& document, QWidget& frame) {
    if (m_startError) std::rethrow_exception(m_startError);

    // The document belongs to this thread, so the worker gets a copy of its text.
    const platform::TemporaryFolder scratch;
    const std::string copy = scratch / "scene.zeml";
    CheckFileResult(document.Scene().Serialize(copy), "write", copy);
    const std::u16string path = platform::ToUtf16(copy);
    const std::u16string folder = platform::ToUtf16(document.Folder());

    const auto sited = Query<IObjectWithSite>(m_notifier);
    Check(sited->SetSite(&document.Document()));
    const platform::ScopeExit unsite([&] { sited->SetSite(nullptr); });

    std::future<HRESULT> compile = std::async(
        std::launch::async, [&] { return m_compiler->Compile(path.c_str(), m_notifier.Get(), folder.c_str()); });
    if (compile.wait_for(kPatience) != std::future_status::ready) WaitBehindLockDialog(compile, frame);
    if (Failed(compile.get())) return std::nullopt;

    const std::uint8_t* stream = nullptr;
    DWORD size = 0;
    Check(m_compiler->GetOutput(&stream, &size));
    return platform::Bytes(stream, stream + size);
}
