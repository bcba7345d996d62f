#pragma once

#include <engine/DIBSectionBitmap.h>

#include "framework/CompositeWinProc.h"
#include "tree/TreeSelector.h"

// A window that shows a tree of texts, composed off the screen.
class CTreeWndCls final : public TImplements<CCompositeWinProc, IOleWindow> {
public:
    using TImplements::TImplements;

    HWND GetWindow() const override { return m_hWnd; }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }

    // Of the picture. Raises E_OUTOFMEMORY.
    void SetSize(SIZE size);

private:
    const tMessageMap& GetMessageMap() const override;
    void OnPaint(platform::Dc& dc) override;

    void OnSize();
    TreeNode OnInsertItem(Unused, const tZTreeInsert* insert);

    engine::cDIBSectionBitmap m_picture;
    CTreeSelector& m_selector = AddPart<CTreeSelector>(SID_STreeSelector);
};
