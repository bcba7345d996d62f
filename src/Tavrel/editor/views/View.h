#pragma once

#include <Quellan/IView.h>
#include <Tavrel/MessageTarget.h>

#include "editor/OpenScene.h"

// From a view to its frame.
enum : UINT {
    WM_VIEW_SELECTED = 0xC10,  // wParam: the view, a QWidget*; lParam: const Selection*, as the user has made it
    WM_VIEW_ZOOMED,
    WM_VIEW_SHOWLINE,  // wParam: a line of the markup, counted from 1
};

using Selection = std::vector<ObjectHandle>;

// The second base of a widget that shows a scene. It hears the document for as long as it lives, and the document
// outlives it, so references to it are not counted.
//
// Hint::CompileProgress reaches Update on the compiling thread.
class CView : public TUncounted<IView> {
public:
    void ActivateFrame() override;
    void InitialUpdate() override {}

protected:
    CView(COpenScene& document, QWidget& widget);
    virtual ~CView();

    void SendToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendSelection(const Selection& objects) const;

    COpenScene& m_document;

private:
    QWidget& m_widget;
};

// The answer of a view with that title to its tab's questions; 0 for any other message.
LRESULT AnswerTab(std::string_view title, UINT message, LPARAM lParam);
