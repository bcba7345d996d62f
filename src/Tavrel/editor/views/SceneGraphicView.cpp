#include "editor/views/SceneGraphicView.h"

#include <Mordane/Exception.h>
#include <Ondrix/Ondrix.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/bars/MenuExPopup.h>
#include <Tavrel/controls/Selector.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include <QWheelEvent>

#include <cmath>
#include <unordered_set>

using platform::FromParam;

namespace {

constexpr double kZoomPerWheelStep = 1.25;

constexpr std::pair<UINT, SceneScroll> kScrollKeys[] = {
    {VK_HOME, SceneScroll::Home},     {VK_END, SceneScroll::End},         {VK_PRIOR, SceneScroll::PageUp},
    {VK_NEXT, SceneScroll::PageDown}, {VK_UP, SceneScroll::StepUp},       {VK_DOWN, SceneScroll::StepDown},
    {VK_LEFT, SceneScroll::StepLeft}, {VK_RIGHT, SceneScroll::StepRight},
};

QPoint ToWidgetPoint(HWND window, POINT client) {
    const POINT point = client + platform::GetClientArea(window).TopLeft();
    return {point.x, point.y};
}

}  // namespace

CSceneGraphicView::CSceneGraphicView(COpenScene& document)
    : WindowWidget(platform::CreateWindow({kSceneWindowClass})), CView(document, *this), m_items(document, Handle()) {
    if (Handle() == HWND::None) WmxThrow(E_FAIL);
    ApplySettings(settings::All);
    ShowRulers(m_rulers);
    ShowGuides(m_guides);
    platform::SubclassWindow(Handle(), [this](HWND, auto... message) { return OnWindowMessage(message...); });
}

CSceneGraphicView::~CSceneGraphicView() {
    platform::SubclassWindow(Handle(), {});
}

void CSceneGraphicView::Update(Hint hint, const void* data) {
    if (hint == Hint::InitialUpdate) return InitialUpdate();
    if (hint != Hint::CompileProgress) m_items.Update(hint, data);
}

void CSceneGraphicView::InitialUpdate() {
    m_items.InsertAll();
}

LRESULT CSceneGraphicView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SELECTOR_ITEM: return Send(SCM_SETSELITEM, wParam, lParam);
        case WM_SELECTOR_CHANGE:
            if (wParam != 0) ReportSelection();
            return Send(SCM_SETREDRAW, wParam);
        default: return AnswerTab("Stage", message, lParam);
    }
}

void CSceneGraphicView::ApplySettings(unsigned changed) {
    const CGlobalSettings& values = *g_GlobalSettings.GetData();
    const COLORREF area =
        values.SceneAreaCustomColor ? values.SceneAreaColor : platform::GetSysColor(platform::SysColor::ButtonFace);
    const struct {
        settings::Changed bit;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } rows[] = {
        {settings::SelMaskColor, SCM_SETSELCOLOR, 0, values.SelMaskColor},
        {settings::SelMaskColorBg, SCM_SETSELBGCOLOR, 0, values.SelMaskColorBg},
        {settings::GridColors, SCM_SETGRIDCOLORS, values.GridColor1, values.GridColor2},
        {settings::GridSize, SCM_SETGRIDSIZE, 0, values.GridPixels()},
        {settings::SceneAreaColor, SCM_SETSCENEAREACOLOR, 0, area},
        {settings::RulersColors, SCM_SETRULERSCOLORS, values.RulersBgColor, values.RulersTxtColor},
        {settings::GuidesColor, SCM_SETGUIDESCOLOR, 0, values.GuidesColor},
        {settings::SelRectShadowColor, SCM_SETSELRECTSHADOWCOLOR, 0, values.SelRectShadowColor},
    };
    Send(SCM_SETREDRAW, false);
    for (const auto& row : rows) {
        if (changed & row.bit) Send(row.message, row.wParam, row.lParam);
    }
    Send(SCM_SETREDRAW, true);
}

// --- The selection ---

std::vector<ItemHandle> CSceneGraphicView::SelectedItems() const {
    std::vector<ItemHandle> items;
    for (LRESULT item = Send(SCM_GETFIRSTSELITEM); item != 0; item = Send(SCM_GETNEXTSELITEM, item)) {
        items.push_back(FromParam<ItemHandle>(item));
    }
    std::ranges::reverse(items);
    return items;
}

std::size_t CSceneGraphicView::CountSelected() const {
    return static_cast<std::size_t>(Send(SCM_GETSELITEMCOUNT));
}

// Items that stay selected are not touched, so that they keep their order and the focus.
void CSceneGraphicView::Select(const Selection& objects) {
    const std::unordered_set<ObjectHandle> wanted(objects.begin(), objects.end());
    Send(SCM_SETREDRAW, false);
    for (const ItemHandle item : SelectedItems()) {
        if (!wanted.contains(m_items.ObjectOf(item))) Send(SCM_SETSELITEM, item, false);
    }
    for (const ObjectHandle object : objects) Send(SCM_SETSELITEM, m_items.ItemOf(object), true);
    Send(SCM_SETREDRAW, true);
}

void CSceneGraphicView::ReportSelection() {
    Selection objects;
    for (const ItemHandle item : SelectedItems()) objects.push_back(m_items.ObjectOf(item));
    SendSelection(objects);
}

void CSceneGraphicView::Align(Alignment alignment) {
    // The window forgets its focus item when the keyboard goes elsewhere, and a hidden item cannot take its place.
    for (const ItemHandle item : SelectedItems()) {
        if (Send(SCM_ISSELITEM, Send(SCM_GETITEMFOCUS)) != 0) break;
        Send(SCM_SETITEMFOCUS, item);
    }
    Send(SCM_ALIGNITEMS, 0, alignment);
}

void CSceneGraphicView::Space(Spacing direction, std::int32_t gap) {
    Send(SCM_SPACEITEMS, direction, gap);
}

std::vector<ItemHandle> CSceneGraphicView::ItemsUnderMenu() const {
    const LPARAM point = platform::MakePointParam(m_menuPoint);
    std::vector<ItemHandle> items;
    for (LRESULT item = Send(SCM_HITTEST, 0, point); item != 0; item = Send(SCM_HITTEST, item, point)) {
        items.push_back(FromParam<ItemHandle>(item));
    }
    return items;
}

void CSceneGraphicView::OpenSelector() {
    CSelector* selector = CSelector::Create(ToWidgetPoint(Handle(), m_menuPoint), *this);
    for (const ItemHandle item : ItemsUnderMenu()) {
        selector->AddItem(ToQString(m_document.NameOf(m_items.ObjectOf(item))), static_cast<std::uintptr_t>(item),
                          Send(SCM_ISSELITEM, item) != 0);
    }
}

// --- How the stage is seen ---

void CSceneGraphicView::SetMode(eSceneMode mode) {
    Send(SCM_SETMODE, m_mode = mode);
}

float CSceneGraphicView::GetZoom() const {
    float zoom = 1;
    Send(SCM_GETZOOMFACTOR, 0, &zoom);
    return zoom;
}

void CSceneGraphicView::SetZoom(float zoom) {
    const RECT client = platform::GetClientRect(Handle());
    ZoomAround({client.Width() / 2, client.Height() / 2}, zoom);
}

// What lies at the client point stays there, as far as the stage can be scrolled.
void CSceneGraphicView::ZoomAround(POINT point, float zoom) {
    const auto scenePoint = [&] {
        POINT converted = point;
        Send(SCM_GETBMPCOORDS, 0, &converted);
        return converted;
    };
    const auto scrollBy = [&](platform::Bar bar, UINT message, LONG distance) {
        const LONG position = std::max(0, platform::GetScrollBar(Handle(), bar).pos + distance);
        Send(message, platform::MakeScrollParam(platform::ScrollRequest::ThumbPosition, position));
    };
    Send(SCM_SETREDRAW, false);
    const POINT before = scenePoint();
    ApplyZoom(zoom);
    const POINT drift = before - scenePoint();
    scrollBy(platform::Bar::Horizontal, WM_HSCROLL, drift.x);
    scrollBy(platform::Bar::Vertical, WM_VSCROLL, drift.y);
    Send(SCM_SETREDRAW, true);
}

void CSceneGraphicView::ApplyZoom(float zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    Send(SCM_SETZOOMFACTOR, 0, &zoom);
    SendToFrame(WM_VIEW_ZOOMED);
}

void CSceneGraphicView::ShowRulers(bool show) {
    Send(SCM_ENABLERULER, m_rulers = show);
}

void CSceneGraphicView::ShowGuides(bool show) {
    Send(SCM_SHOWGUIDES, m_guides = show);
}

void CSceneGraphicView::ToggleRulerMetric() {
    RulerMetric metric = RulerMetric::Pixels;
    Send(SCM_GETRULERMETRIC, 0, &metric);
    Send(SCM_SETRULERMETRIC, 0, metric == RulerMetric::Pixels ? RulerMetric::Percent : RulerMetric::Pixels);
}

// --- Input ---

void CSceneGraphicView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) return WindowWidget::wheelEvent(event);
    if (platform::GetCapture() != HWND::None) return;
    const double steps = event->angleDelta().y() / double{QWheelEvent::DefaultDeltasPerStep};
    const auto factor = static_cast<float>(std::pow(kZoomPerWheelStep, steps));
    const QPoint point = event->position().toPoint() - ToWidgetPoint(Handle(), {});
    AfterGesture([this, point, factor] { ZoomAround({point.x(), point.y()}, GetZoom() * factor); });
}

std::optional<LRESULT> CSceneGraphicView::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NOTIFY: OnNotify(*FromParam<const NMHDR*>(lParam)); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: return OnButton(message, wParam, lParam);
        case WM_KEYDOWN: OnKey(wParam); break;
        case WM_SYSCOLORCHANGE: ApplySettings(settings::SceneAreaColor); break;
        default: break;
    }
    return std::nullopt;
}

// A whole gesture runs inside its press. The window does not tell what that did to the selection; and a
// click of a selecting tool that changed nothing here still drops the objects that only the list shows.
LRESULT CSceneGraphicView::OnButton(UINT message, WPARAM wParam, LPARAM lParam) {
    const std::vector<ItemHandle> before = SelectedItems();
    const platform::ScopeExit resume([this] { platform::PostCall(Handle(), [this] { RunWaitingWork(); }); });
    const LRESULT result = platform::CallClassProc(Handle(), message, wParam, lParam);
    if (m_mode == eSceneMode::Move || m_mode == eSceneMode::Resize || SelectedItems() != before) ReportSelection();
    return result;
}

void CSceneGraphicView::OnKey(WPARAM pressed) {
    if (platform::GetCapture() != HWND::None) return;
    for (const auto& [key, scroll] : kScrollKeys) {
        if (key == pressed) Send(SCM_SCENESCROLL, 0, scroll);
    }
}

void CSceneGraphicView::AfterGesture(std::function<void()> work) {
    m_waitingWork.push_back(std::move(work));
    platform::PostCall(Handle(), [this] { RunWaitingWork(); });
}

void CSceneGraphicView::RunWaitingWork() {
    while (!m_waitingWork.empty() && platform::GetCapture() == HWND::None) {
        const std::function<void()> work = std::move(m_waitingWork.front());
        m_waitingWork.pop_front();
        work();
    }
}

// --- Notifications ---

void CSceneGraphicView::OnNotify(const NMHDR& notification) {
    switch (notification.code) {
        case SCMN_MOVEITEMS:
        case SCMN_SCALEITEMS:
        case SCMN_ZMOVEITEMS:
        case SCMN_OPACITYCHANGE: return OnEdit(static_cast<const SCMNITEMS&>(notification));
        case SCMN_ZORDERCHANGING: return OnZOrderChanging(static_cast<const SCMNITEMS&>(notification));
        case SCMN_CLICKITEM:
        case SCMN_CLICKBACKGROUND: return OnClick(static_cast<const SCMNCLICK&>(notification));
        case SCMN_ZOOMSCENE: return OnZoom(static_cast<const SCMNZOOM&>(notification));
        case SCMN_DBLCLKRULER: return ToggleRulerMetric();
        case SCMN_DBLCLICKITEM:
            Select({ObjectHandle{static_cast<const SCMNCLICKITEM&>(notification).item.data}});
            ReportSelection();
            return AfterGesture([this] { SendCommand(window(), ID_OBJECT_PROPERTIES); });
        case SCMN_LOADINGBGOVER:
            if (notification.idFrom != 0) ShowBackgroundError();
            break;
        default: break;
    }
}

void CSceneGraphicView::OnEdit(const SCMNITEMS& gesture) {
    try {
        m_items.Commit(gesture);
    } catch (const CWmxException&) {
        AfterGesture([this, error = std::current_exception()] { ShowError(this, error); });
    }
}

// The last word of a z-order drag, also of one given up, counts no item.
void CSceneGraphicView::OnZOrderChanging(const SCMNITEMS& step) {
    if (step.count == 0) m_items.EndZMove(step);
}

void CSceneGraphicView::OnClick(const SCMNCLICK& click) {
    ReportSelection();
    if ((click.flags & MK_RBUTTON) == 0) return;
    m_menuPoint = click.clientPoint;
    AfterGesture([this] {
        CMenuExPopup menu(window());
        menu.LoadPopupMenu(IDR_SCENE_POPUPS, CountSelected() != 0 ? kStageObjectPopup : kStagePopup);
        menu.TrackPopupMenu(mapToGlobal(ToWidgetPoint(Handle(), m_menuPoint)), window());
    });
}

// The zoom tool does its own scrolling.
void CSceneGraphicView::OnZoom(const SCMNZOOM& request) {
    switch (request.action) {
        case ZoomAction::In: return ApplyZoom(GetZoom() * kZoomStep);
        case ZoomAction::Out: return ApplyZoom(GetZoom() / kZoomStep);
        case ZoomAction::ByFactor: return ApplyZoom(GetZoom() * request.factor);
    }
}

void CSceneGraphicView::ShowBackgroundError() {
    std::string text;
    Send(SCM_GETERROR, nullptr, &text);
    AfterGesture([this, text] { ShowMessageBox(this, ToQString(text)); });
}
