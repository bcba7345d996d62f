#include "tree/TreeWndCls.h"

#include <platform/Desktop.h>

#include "framework/Gfx.h"

const tMessageMap& CTreeWndCls::GetMessageMap() const {
    static constexpr tMessageMapEntry kEntries[] = {
        On<&CTreeWndCls::OnSize>(WM_SIZE),
        On<&CTreeWndCls::OnInsertItem>(ZTM_INSERTITEM),
    };
    static constexpr tMessageMap kMap{&CWinProc::s_MessageMap, kEntries};
    return kMap;
}

void CTreeWndCls::SetSize(SIZE size) {
    ResizeBitmap(m_picture, size);
}

void CTreeWndCls::OnPaint(platform::Dc& dc) {
    platform::Dc pictureDc = m_picture.GetDC();
    pictureDc.FillRect(pictureDc.ClipRect(), platform::GetSysColor(platform::SysColor::Window));
    m_selector.Draw(m_picture, pictureDc);
    dc.BitBlt({}, PixelsOf(m_picture));
}

void CTreeWndCls::OnSize() {
    SetSize(platform::GetClientRect(m_hWnd).Size());
}

TreeNode CTreeWndCls::OnInsertItem(Unused, const tZTreeInsert* insert) {
    if (!insert) return TreeNode::None;
    platform::InvalidateWindow(m_hWnd);
    return m_selector.InsertItem(*insert);
}
