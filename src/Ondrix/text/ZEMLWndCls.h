#pragma once

#include "framework/CompositeWinProc.h"
#include "text/ZEMLCaret.h"
#include "text/ZEMLGfxManager.h"
#include "text/ZEMLScroller.h"
#include "text/ZEMLSelector.h"

// The read-only view of a scene's markup. It owns the parts that do the work, and turns WM_SETTEXT, the messages of
// <Ondrix/TextViewMessages.h> and the user's input into calls of them.
class CZEMLWndCls final : public TImplements<CCompositeWinProc, IZEMLWindow> {
public:
    using TImplements::TImplements;

    HWND GetWindow() const override { return m_hWnd; }
    void SetScrollBars(bool vertical, bool horizontal) override;

    const CZEMLCaret& GetCaret() const { return m_caret; }

private:
    const tMessageMap& GetMessageMap() const override;
    void OnPaint(platform::Dc& dc) override;
    // Answers true, for the messages that end in it.
    bool Redraw();

    void OnCreate() { m_gfx.SetFont({}); }
    void OnSize() { m_scroller.OnWindowSizeChanged(); }
    template <platform::Bar kBar>
    void OnScroll(WPARAM request);
    void OnKeyDown(UINT key) { m_caret.Move(key); }
    void OnLButtonDown(Unused, LPARAM point) { m_caret.MoveTo(platform::PointFromParam(point)); }

    bool OnSetText(Unused, const char* text);
    bool OnSetFont(Unused, const platform::Font* font);
    bool OnSelectLine(std::size_t line);
    template <void (CZEMLGfxManager::*kSet)(COLORREF)>
    bool OnSetColor(Unused, COLORREF color);

    CZEMLScroller& m_scroller = AddPart<CZEMLScroller>(IID_IZEMLScroller);
    CZEMLSelector& m_selector = AddPart<CZEMLSelector>(IID_IZEMLSelector);
    CZEMLGfxManager& m_gfx = AddPart<CZEMLGfxManager>(IID_IZEMLGfxManager);
    CZEMLCaret& m_caret = AddPart<CZEMLCaret>();
};
