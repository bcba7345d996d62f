// The two toolbars of the scene frame that carry controls of their own.
#pragma once

#include <Tavrel/bars/ToolBarEx.h>

class CEditEx;
class CSliderCtrlEx;

// To the frame, when one of the bars' fields gains or loses the focus.
enum : UINT {
    WM_ZOOM_SETFOCUS = 0x2900,
    WM_ZOOM_KILLFOCUS = 0x2901,
    WM_SPACE_SETFOCUS = 0x2A00,
    WM_SPACE_KILLFOCUS = 0x2A01,
};

// A toolbar with one flat number field.
class CORVATH_API CFieldToolBar : public CToolBarEx {
protected:
    // The field tells the frame of its focus with the two messages. Null when the bar has no button for it.
    CEditEx* CreateField(UINT command, int width, UINT setFocusMessage, UINT killFocusMessage);

    virtual void ReadField() = 0;
    virtual void OnEnter() = 0;
    virtual void OnFieldLeft() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    CEditEx* m_field = nullptr;
    QObject m_connections;  // goes before the controls do, so that their last signals find no handler
};

// Holds the gap, in pixels, that the spacing commands leave between objects. Created from IDR_LAYOUT_BAR.
class CORVATH_API CLayoutToolBar : public CFieldToolBar {
public:
    void SetSpace(std::int32_t space);
    // Shows the value; false before CreateEx, which calls it.
    bool OnInitialCreate();

    std::int32_t m_nSpace = 10;

private:
    bool CreateControls() override;
    void ReadField() override;
    void OnEnter() override;
    void OnFieldLeft() override;
};

// Holds the zoom, as a field in per cent and a slider. When the user changes it the frame gets WM_COMMAND
// ID_VIEW_ZOOM_SLIDER, with the bar in lParam. Created from IDR_VIEW_BAR.
class CORVATH_API CViewToolBar : public CFieldToolBar {
public:
    // 1 is 100 per cent. Setting it sends nothing.
    float GetZoom() const { return m_fZoom; }
    void SetZoom(float zoom);
    // Shows the value; false before CreateEx, which calls it.
    bool OnInitialCreate();

    // The left half of the slider covers 5 to 100 per cent and the right half 100 to 1600, each evenly.
    static int ZoomToIndex(float percent);
    static float IndexToZoom(int position);

private:
    bool CreateControls() override;
    void ReadField() override;
    void OnEnter() override;
    void OnFieldLeft() override;
    void OnSliderMoved(int position);
    void UpdateEdit();
    void UpdateSlider();
    void SendZoom();

    CSliderCtrlEx* m_slider = nullptr;
    float m_fZoom = 1.0F;
};
