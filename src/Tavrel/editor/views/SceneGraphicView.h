#pragma once

#include <platform/WindowWidget.h>

#include <deque>

#include "editor/views/StageItems.h"
#include "editor/views/View.h"

// The stage: a scene window that shows the document, and whose gestures edit it.
class CSceneGraphicView final : public platform::WindowWidget, public CView, public CMessageTarget {
public:
    static constexpr float kMinZoom = 0.05F;
    static constexpr float kMaxZoom = 16;
    static constexpr float kZoomStep = 2;

    explicit CSceneGraphicView(COpenScene& document);
    ~CSceneGraphicView() override;

    void Update(Hint hint, const void* data) override;
    void InitialUpdate() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // `changed` holds settings::Changed bits.
    void ApplySettings(unsigned changed);

    // Objects that are not on the stage are passed over. The frame is not told.
    void Select(const Selection& objects);
    std::size_t CountSelected() const;
    // Against the item clicked last or, failing that, the one selected first.
    void Align(Alignment alignment);
    void Space(Spacing direction, std::int32_t gap);
    // Lists the objects under the point of the last context menu, to be selected one by one.
    void OpenSelector();
    std::vector<ItemHandle> ItemsUnderMenu() const;

    eSceneMode GetMode() const { return m_mode; }
    void SetMode(eSceneMode mode);
    float GetZoom() const;
    void SetZoom(float zoom);
    bool HasRulers() const { return m_rulers; }
    void ShowRulers(bool show);
    bool HasGuides() const { return m_guides; }
    void ShowGuides(bool show);

    // Runs `work` from the event loop once no gesture holds the mouse: the way to open a menu or a dialog.
    void AfterGesture(std::function<void()> work);

    ItemHandle ItemOf(ObjectHandle object) const { return m_items.ItemOf(object); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    template <class... Parameters>
    LRESULT Send(UINT message, Parameters... parameters) const {
        return platform::SendMessage(Handle(), message, parameters...);
    }

    std::optional<LRESULT> OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnButton(UINT message, WPARAM wParam, LPARAM lParam);
    void OnKey(WPARAM pressed);
    void OnNotify(const NMHDR& notification);
    void OnEdit(const SCMNITEMS& gesture);
    void OnZOrderChanging(const SCMNITEMS& step);
    void OnClick(const SCMNCLICK& click);
    void OnZoom(const SCMNZOOM& request);
    void ZoomAround(POINT point, float zoom);
    void ApplyZoom(float zoom);
    void ToggleRulerMetric();
    void ShowBackgroundError();

    std::vector<ItemHandle> SelectedItems() const;
    void ReportSelection();
    void RunWaitingWork();

    CStageItems m_items;
    eSceneMode m_mode = eSceneMode::Move;
    bool m_rulers = true;
    bool m_guides = true;
    POINT m_menuPoint{};  // in client coordinates
    std::deque<std::function<void()>> m_waitingWork;
};
