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

namespace {

// Runs `work` on a thread of its own while the user waits, and gives its result.
HRESULT RunBehindLockDialog(QWidget& frame, const std::function<HRESULT()>& work) {
    CLockDlg dialog(&frame, QStringLiteral("Validation"), QStringLiteral("Please wait\nValidation in progress"), false,
                    CLockDlg::kNoTimeOut);
    HWND window = HWND::None;
    std::future<HRESULT> worker;
    dialog.DoModalEx(&window, [&] {
        worker = std::async(std::launch::async, [&] {
            const HRESULT result = work();
            platform::PostMessage(window, WM_LOCKDLG_CLOSE, result);
            return result;
        });
    });
    if (!worker.valid()) WmxThrow(E_FAIL);
    // Not the dialog's result: the dialog also ends when the program does.
    return worker.get();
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

    const auto compile = [&] { return m_compiler->Compile(path.c_str(), m_notifier.Get(), folder.c_str()); };
    if (Failed(RunBehindLockDialog(frame, compile))) return std::nullopt;

    const std::uint8_t* stream = nullptr;
    DWORD size = 0;
    Check(m_compiler->GetOutput(&stream, &size));
    return platform::Bytes(stream, stream + size);
}
