#include "editor/views/View.h"

#include <Mordane/Exception.h>
#include <Tavrel/controls/Tab.h>

CView::CView(COpenScene& document, QWidget& widget) : m_document(document), m_widget(widget) {
    Check(m_document.Views().AddView(this));
}

CView::~CView() {
    m_document.Views().RemoveView(this);
}

void CView::ActivateFrame() {
    QWidget& frame = *m_widget.window();
    frame.setWindowState(frame.windowState() & ~Qt::WindowMinimized);
    frame.show();
    frame.raise();
    frame.activateWindow();
}

void CView::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
    SendToWidget(m_widget.window(), message, wParam, lParam);
}

void CView::SendSelection(const Selection& objects) const {
    SendToFrame(WM_VIEW_SELECTED, platform::ToParam(&m_widget), platform::ToParam(&objects));
}

LRESULT AnswerTab(std::string_view title, UINT message, LPARAM lParam) {
    if (message == WM_TAB_GETTITLE) *std::ranges::copy(title, platform::FromParam<char*>(lParam)).out = '\0';
    return message == WM_TAB_GETTITLE || message == WM_TAB_GETTITLELENGTH ? std::ssize(title) : 0;
}
