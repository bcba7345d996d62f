#include "CorvathApp.h"

#include <Mordane/ErrorLog.h>
#include <Ondrix/Ondrix.h>
#include <Tavrel/Library.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <platform/Module.h>

#include <QApplication>

namespace {

constexpr HRESULT kInitializationFailed = MakeResult(0xC0000200);
constexpr HRESULT kDocumentCreationFailed = MakeResult(0xCD000200);

constexpr platform::TextEntry kMessages[] = {
    {kInitializationFailed, "Application initalization failed\r\n%1"},
    {kDocumentCreationFailed, "Document creation failed."},
};

const CMessageTable g_messages(kMessages);

// Runs one step of the start-up, and raises its failure as `failure`.
template <class Step>
void StartUp(std::string_view trace, HRESULT failure, Step step) {
    WmxTrace(__LINE__, __FILE__, trace);
    try {
        step();
    } catch (...) {
        WmxThrow(failure, WmxCurrentException().what());
    }
}

// Shows the failure, if there is one.
template <class Action>
bool Attempt(Action action) {
    try {
        action();
        return true;
    } catch (...) {
        ShowError(nullptr, std::current_exception());
        return false;
    }
}

}  // namespace

CCorvathApp::CCorvathApp() {
    QApplication::setOrganizationName(QStringLiteral("Vellastrom"));
    QApplication::setApplicationName(QStringLiteral("Corvath Evaluation Edition"));
    // A message box that comes before the first frame is not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
}

CCorvathApp::~CCorvathApp() {
    m_editor.reset();
    if (m_hasWindowClasses) UninitWindowClass();
    if (m_hasUserInterface) UninitUserInterface();
    g_Log.Destroy();
    platform::DetachModules();
    WmxUninitModuleInstance();
}

int CCorvathApp::Run(std::span<const std::string> scenes) {
    const bool started = Attempt([&] {
        InitInstance();
        StartUp("Processing commands", kDocumentCreationFailed, [&] { OpenScenes(scenes); });
    });
    // The step that failed may be one that a scene can do without.
    if (!started && !Attempt([this] { GetEditor().NewScene(); })) return EXIT_FAILURE;
    return QApplication::exec();
}

void CCorvathApp::InitInstance() {
    Check(WmxInitModuleInstance(WmxThisModule()));
    WMX_MODULE_STATE& process = *_WmxGetGlobalModuleState();
    const WMX_MODULE_STATE& program = *_WmxGetStaticModuleState();
    process.instance = program.instance;
    process.path = program.path;
    process.name = program.name;
    // Without the error-report component the program runs on, and logs nothing.
    g_Log.Create();

    StartUp("Initializing user interface", kInitializationFailed, [this] {
        m_hasUserInterface = true;
        Check(InitUserInterface());
    });
    StartUp("Initializing window classes", kInitializationFailed, [this] {
        m_hasWindowClasses = true;  // the call counts even when it fails
        InitWindowClass();
    });
    StartUp("Creating frame manager", kInitializationFailed, [this] { GetEditor(); });
}

CSceneEditor& CCorvathApp::GetEditor() {
    return m_editor ? *m_editor : m_editor.emplace([] { QApplication::exit(); });
}

void CCorvathApp::OpenScenes(std::span<const std::string> scenes) {
    CSceneEditor& editor = GetEditor();
    for (const std::string& scene : scenes) Attempt([&] { editor.OpenScene(scene); });
    if (editor.GetFrames().empty()) editor.NewScene();
}
