#include "editor/SceneFrameWnd.h"

#include <Mordane/ErrorLog.h>
#include <Ondrix/FrameListMessages.h>
#include <Tavrel/FrameManagerWnd.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/bars/MenuEx.h>
#include <Tavrel/bars/SceneToolBars.h>
#include <Tavrel/bars/StatusBarEx.h>
#include <Tavrel/controls/SplitterWndEx.h>
#include <Tavrel/controls/Tab.h>
#include <Tavrel/editor/SceneEditor.h>
#include <helpers/QtSupport.h>
#include <helpers/RegistryManager.h>
#include <platform/ScopeExit.h>

#include <QCloseEvent>
#include <QShortcut>

#include "editor/views/SceneGraphicView.h"
#include "editor/views/SceneTextView.h"
#include "editor/views/SceneTreeView.h"
#include "editor/views/ValidationView.h"

namespace {

constexpr QSize kRemainingSpace(0, 0);
constexpr QSize kObjectListSize(210, 0);
constexpr QSize kDiagnosticsSize(0, 104);

// Beside the ones that the menus name.
constexpr std::pair<const char*, UINT> kSecondShortcuts[] = {
    {"Ctrl+Shift+Z", ID_EDIT_REDO},
    {"Ctrl+=", ID_VIEW_ZOOM_IN},
};

QString DescribeSelection(const COpenScene& document, const Selection& objects) {
    const IZDocScene& scene = document.Scene();
    const std::size_t count = scene.GetObjectCount();
    if (objects.empty()) return count == 1 ? QStringLiteral("1 object") : QStringLiteral("%1 objects").arg(count);
    if (objects.size() > 1) return QStringLiteral("%1 of %2 objects").arg(objects.size()).arg(count);

    QString name = ToQString(document.NameOf(objects.front()));
    if (scene.GetObjectType(objects.front()) != ObjectType::Image) return name;
    const auto image = document.Read<tImageData>(objects.front());
    return name + QStringLiteral("    x %1   y %2   z %3")
                      .arg(image.x.GetLong())
                      .arg(image.y.GetLong())
                      .arg(image.zIndex.GetLong());
}

}  // namespace

// The frame's own ear on the document. It is the oldest view, and so hears each hint after the others.
class CSceneFrameWnd::CStateView final : public CView {
public:
    explicit CStateView(CSceneFrameWnd& frame) : CView(frame.GetDocument(), frame), m_frame(frame) {}

    void Update(Hint hint, const void*) override {
        if (hint == Hint::ModifiedChanged || hint == Hint::InitialUpdate) InitialUpdate();
    }

    void InitialUpdate() override {
        m_frame.m_selection = m_frame.m_objects->GetSelection();
        m_frame.ShowStatus(QStringLiteral("Ready"));
        m_frame.UpdateTitle();
        m_frame.UpdateBars();
    }

private:
    CSceneFrameWnd& m_frame;
};

CSceneFrameWnd::CSceneFrameWnd(CSceneEditor& editor, HWND window, std::unique_ptr<COpenScene> document)
    : m_editor(editor),
      m_window(window),
      m_document(std::move(document)),
      m_stateView(std::make_unique<CStateView>(*this)) {
    // The views are children, and would otherwise outlive the document.
    platform::ScopeExit dropViews([this] { delete takeCentralWidget(); });
    CreateViews();
    CreateBars();
    m_document->Views().UpdateAllViews(Hint::InitialUpdate, nullptr, nullptr);
    m_tabs->ShowTab(StageTab);
    dropViews.Dismiss();
}

CSceneFrameWnd::~CSceneFrameWnd() {
    delete takeCentralWidget();
}

void CSceneFrameWnd::CreateViews() {
    auto* rows = new CSplitterWndEx(2, 1);
    setCentralWidget(rows);
    auto* columns = rows->CreateView<CSplitterWndEx>(0, 0, kRemainingSpace, 1, 2);
    m_tabs = columns->CreateView<CTab>(0, 0, kRemainingSpace);
    m_stage = m_tabs->CreateView<CSceneGraphicView>(IDI_STAGE, IDI_STAGE, *m_document);
    m_markup = m_tabs->CreateView<CSceneTextView>(IDI_MARKUP, IDI_MARKUP, *m_document);
    m_objects = columns->CreateView<CSceneTreeView>(0, 1, kObjectListSize, *m_document);
    m_diagnostics = rows->CreateView<CValidationView>(1, 0, kDiagnosticsSize, *m_document);
}

void CSceneFrameWnd::CreateBars() {
    setMenuBar(m_menu = new CMenuEx);
    if (!m_menu->LoadMenuA(IDR_SCENE_MENU, IDR_ALL_COMMANDS)) WmxThrow(E_FAIL);
    for (const auto& [keys, command] : kSecondShortcuts) {
        new QShortcut(QKeySequence(keys), this, [this, id = command] { SendCommand(this, id); });
    }
    setStatusBar(m_status = new CStatusBarEx);

    const auto dock = [this](CToolBarEx* bar, UINT id, Qt::ToolBarArea area) {
        bar->setParent(this);
        if (!bar->CreateEx(this, id, area)) WmxThrow(E_FAIL);
        bar->setFloatable(false);
        m_toolBars.push_back(bar);
    };
    dock(new CToolBarEx, IDR_MAIN_BAR, Qt::TopToolBarArea);
    dock(m_layoutBar = new CLayoutToolBar, IDR_LAYOUT_BAR, Qt::TopToolBarArea);
    dock(m_viewBar = new CViewToolBar, IDR_VIEW_BAR, Qt::TopToolBarArea);
    dock(new CToolBarEx, IDR_MODE_BAR, Qt::LeftToolBarArea);
    dock(new CToolBarEx, IDR_INSERT_BAR, Qt::LeftToolBarArea);
    // Their fields are made for a row.
    m_layoutBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_viewBar->setAllowedAreas(m_layoutBar->allowedAreas());
}

LRESULT CSceneFrameWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_FRAME_CLOSE: return Close();
        case WM_FRAME_SETTINGS_CHANGED: m_stage->ApplySettings(static_cast<unsigned>(lParam)); break;
        case WM_FRAME_ACTIVATE_SITE: break;
        case WM_TOOLBAR_CONTEXTMENU: ShowToolBarMenu(); break;
        case WM_ZOOM_SETFOCUS:
        case WM_SPACE_SETFOCUS: m_menu->EnableAccelerators(false); break;
        case WM_ZOOM_KILLFOCUS:
        case WM_SPACE_KILLFOCUS: m_menu->EnableAccelerators(true); break;
        case WM_TAB_CHANGED:
            setFocusProxy(m_tabs->GetActiveView());
            UpdateBars();
            break;
        case WM_VIEW_SELECTED:
            OnSelected(platform::FromParam<const QWidget*>(wParam), *platform::FromParam<const Selection*>(lParam));
            break;
        case WM_VIEW_ZOOMED:
            m_viewBar->SetZoom(m_stage->GetZoom());
            UpdateBars();
            break;
        case WM_VIEW_SHOWLINE:
            m_tabs->ShowTab(MarkupTab);
            m_markup->ShowLine(static_cast<std::int32_t>(wParam));
            break;
        default: return CDockBarEx::OnMessage(message, wParam, lParam);
    }
    return 1;
}

void CSceneFrameWnd::Activate() {
    m_stateView->ActivateFrame();
}

// Closing goes through the editor, which deletes the frame.
void CSceneFrameWnd::closeEvent(QCloseEvent* event) {
    event->setAccepted(SendToWidget(this, WM_FRAME_CLOSE) != 0);
}

void CSceneFrameWnd::changeEvent(QEvent* event) {
    CDockBarEx::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && centralWidget()) {
        m_stage->AfterGesture([this] { OnActivated(); });
    }
}

void CSceneFrameWnd::OnSelected(const QWidget* view, const Selection& objects) {
    m_selection = objects;
    if (view != m_objects) m_objects->Select(objects);
    if (view != m_stage) m_stage->Select(objects);
    UpdateBars();
}

void CSceneFrameWnd::Select(const Selection& objects) {
    OnSelected(nullptr, objects);
}

void CSceneFrameWnd::UpdateTitle() {
    const IZDocument& document = m_document->Document();
    // Qt puts the mark of a modified scene in place of "[*]", unless that is doubled.
    setWindowTitle(ToQString(document.GetName()).replace("[*]", "[*][*]") + "[*] - Corvath");
    setWindowModified(document.IsModified());
}

void CSceneFrameWnd::UpdateBars() {
    for (CToolBarEx* bar : m_toolBars) bar->UpdateButtons();
    m_status->SetPaneText(SelectionPane, DescribeSelection(*m_document, m_selection));
}

void CSceneFrameWnd::ShowStatus(const QString& text, UINT icon) {
    m_status->clearMessage();
    m_status->SetPaneText(MessagePane, text);
    m_status->SetPaneIcon(MessagePane, WmxLoadIcon(icon));
}

void CSceneFrameWnd::ShowToolBarMenu() {
    QMenu menu(this);
    for (const CToolBarEx* bar : m_toolBars) {
        // The standard bar stays, so that there is always something to click on to get the others back.
        if (GetControlId(*bar) != IDR_MAIN_BAR) menu.addAction(bar->toggleViewAction());
    }
    menu.exec(QCursor::pos());
}

// Where the first frame of the next run opens. Settings that cannot be written do not keep a frame from closing: the
// user hears of them when the editor ends.
void CSceneFrameWnd::SavePlacement() const try {
    const QRect place = normalGeometry();
    const RECT bounds = MakeRect(POINT{place.x(), place.y()}, SIZE{place.width(), place.height()});
    CRegistryManager registry;
    registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    for (const auto& [name, edge] : kPlacementValues) {
        Check(registry.SetKeyAndValue(kPlacementKey, name, static_cast<DWORD>(bounds.*edge)));
    }
} catch (const CWmxException& error) {
    WmxLogExHelper(error, __LINE__, __FILE__, "Saving the frame's placement");
    m_editor.KeepSettingsFailure(SettingsNotSaved(error));
}
