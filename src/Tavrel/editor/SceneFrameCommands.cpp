// The frame's commands: what each does, and when it applies.

#include <Mordane/Exception.h>
#include <Tavrel/bars/SceneToolBars.h>
#include <Tavrel/controls/Tab.h>
#include <Tavrel/editor/SceneEditor.h>

#include "editor/ObjectEdits.h"
#include "editor/SceneFrameWnd.h"
#include "editor/views/SceneGraphicView.h"

struct CSceneFrameWnd::tCommandHandler {
    using Test = std::function<bool(const CSceneFrameWnd&)>;

    UINT id;
    std::function<void(CSceneFrameWnd&)> run;
    Test isEnabled = {};  // always, without one
    Test isChecked = {};
};

const CSceneFrameWnd::tCommandHandler* CSceneFrameWnd::FindHandler(UINT command) {
    using Frame = CSceneFrameWnd;
    using Stage = CSceneGraphicView;
    constexpr auto onStage = &Frame::IsStageShown;
    constexpr auto oneSelected = [](const Frame& f) { return f.m_selection.size() == 1; };
    constexpr auto severalOnStage = [](const Frame& f) { return f.IsStageShown() && f.m_stage->CountSelected() > 1; };

    const auto insert = [](UINT id, ObjectType type) {
        return tCommandHandler{id, [type](Frame& f) { f.Insert(type); }};
    };
    const auto mode = [&](UINT id, eSceneMode wanted) {
        return tCommandHandler{id, [wanted](Frame& f) { f.m_stage->SetMode(wanted); }, onStage,
                               [wanted](const Frame& f) { return f.m_stage->GetMode() == wanted; }};
    };
    const auto align = [&](UINT id, Alignment edge) {
        return tCommandHandler{id, [edge](Frame& f) { f.m_stage->Align(edge); }, severalOnStage};
    };
    const auto space = [&](UINT id, Spacing axis) {
        return tCommandHandler{id, [axis](Frame& f) { f.m_stage->Space(axis, f.m_layoutBar->m_nSpace); },
                               severalOnStage};
    };
    const auto zoom = [](UINT id, float factor, float limit) {
        return tCommandHandler{id, [factor](Frame& f) { f.m_stage->SetZoom(f.m_stage->GetZoom() * factor); },
                               [limit](const Frame& f) { return f.IsStageShown() && f.m_stage->GetZoom() != limit; }};
    };
    const auto toggle = [&](UINT id, bool (Stage::*get)() const, void (Stage::*set)(bool)) {
        return tCommandHandler{id, [get, set](Frame& f) { (f.m_stage->*set)(!(f.m_stage->*get)()); }, onStage,
                               [get](const Frame& f) { return (f.m_stage->*get)(); }};
    };

    static const tCommandHandler handlers[] = {
        {ID_FILE_NEW, [](Frame& f) { f.m_editor.NewScene(); }},
        {ID_FILE_OPEN, &Frame::Open},
        {ID_FILE_SAVE, &Frame::Save},
        {ID_FILE_SAVE_AS, &Frame::SaveAs},
        {ID_FILE_CLOSE, &Frame::Close},
        {ID_APP_EXIT, &Frame::Quit},
        {ID_SCENE_VALIDATE, &Frame::Validate},
        {ID_SCENE_EXPORT, &Frame::Export},

        {ID_EDIT_UNDO, [](Frame& f) { f.m_document->Undo(); },
         [](const Frame& f) { return f.m_document->Scene().CanUndo(); }},
        {ID_EDIT_REDO, [](Frame& f) { f.m_document->Redo(); },
         [](const Frame& f) { return f.m_document->Scene().CanRedo(); }},
        {ID_EDIT_DELETE, [](Frame& f) { DeleteObjects(*f.m_document, f.m_selection); },
         [](const Frame& f) { return !f.m_selection.empty(); }},
        {ID_OBJECT_PROPERTIES, [](Frame& f) { EditProperties(*f.m_document, f.m_selection.front(), f); }, oneSelected},
        {ID_OBJECT_EVENTS, [](Frame& f) { EditEvents(*f.m_document, f.m_selection.front(), f); }, oneSelected},
        {ID_EDIT_EXTERNAL, &Frame::EditOutside},
        {ID_OBJECT_SELECTOR, [](Frame& f) { f.m_stage->OpenSelector(); },
         [](const Frame& f) { return f.m_stage->ItemsUnderMenu().size() > 1; }},

        insert(ID_INSERT_IMAGE, ObjectType::Image),
        insert(ID_INSERT_TIMER, ObjectType::Timer),
        insert(ID_INSERT_BACKGROUND_EVENT, ObjectType::BackgroundEvent),
        insert(ID_INSERT_BROWSER_EVENT, ObjectType::BrowserEvent),
        insert(ID_INSERT_BACKGROUND, ObjectType::Background),

        mode(ID_MODE_MOVE, eSceneMode::Move),
        mode(ID_MODE_RESIZE, eSceneMode::Resize),
        mode(ID_MODE_SCROLL, eSceneMode::Scroll),
        mode(ID_MODE_ROLLOVER, eSceneMode::Rollover),
        mode(ID_MODE_ZOOM, eSceneMode::ZoomIn),

        align(ID_ALIGN_LEFT, Alignment::Left),
        align(ID_ALIGN_RIGHT, Alignment::Right),
        align(ID_ALIGN_TOP, Alignment::Top),
        align(ID_ALIGN_BOTTOM, Alignment::Bottom),
        space(ID_SPACE_HORIZONTAL, Spacing::Horizontal),
        space(ID_SPACE_VERTICAL, Spacing::Vertical),
        {ID_SPACE_VALUE, {}, onStage},

        zoom(ID_VIEW_ZOOM_IN, Stage::kZoomStep, Stage::kMaxZoom),
        zoom(ID_VIEW_ZOOM_OUT, 1 / Stage::kZoomStep, Stage::kMinZoom),
        {ID_VIEW_ZOOM_ACTUAL, [](Frame& f) { f.m_stage->SetZoom(1); }, onStage},
        {ID_VIEW_ZOOM_SLIDER, [](Frame& f) { f.m_stage->SetZoom(f.m_viewBar->GetZoom()); }, onStage},
        {ID_VIEW_ZOOM_LEVEL, {}, onStage},
        toggle(ID_VIEW_RULERS, &Stage::HasRulers, &Stage::ShowRulers),
        toggle(ID_VIEW_GUIDES, &Stage::HasGuides, &Stage::ShowGuides),
    };
    const auto* found = std::ranges::find(handlers, command, &tCommandHandler::id);
    return found == std::end(handlers) ? nullptr : found;
}

bool CSceneFrameWnd::OnCmdMsg(UINT command, CCmdUI* update) {
    const tCommandHandler* handler = FindHandler(command);
    if (!handler) return false;
    const bool enabled = !handler->isEnabled || handler->isEnabled(*this);
    if (update) {
        update->Enable(enabled);
        if (handler->isChecked) update->SetCheck(handler->isChecked(*this));
        return true;
    }
    // In the middle of a drag, the tool holds on to items that a command could take away.
    if (!enabled || !handler->run || platform::GetCapture() != HWND::None) return true;
    handler->run(*this);
    // The stage drops its selection when an image comes back or is hidden.
    m_stage->Select(m_selection);
    UpdateBars();
    return true;
}

bool CSceneFrameWnd::IsStageShown() const {
    return m_tabs->GetActiveTab() == StageTab;
}

void CSceneFrameWnd::Insert(ObjectType type) {
    // A scene has one background.
    const ObjectHandle background = m_document->Scene().GetBackgroundObject();
    if (type == ObjectType::Background && background) {
        Select({background});
        EditProperties(*m_document, background, *this);
    } else if (const ObjectHandle object = InsertObject(*m_document, type, *this)) {
        Select({object});
    }
}
