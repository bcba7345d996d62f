#pragma once

#include <platform/WindowWidget.h>

#include "editor/views/View.h"

// The scene's markup, to be read. The text is fetched only while the view is in sight.
class CSceneTextView final : public platform::WindowWidget, public CView, public CMessageTarget {
public:
    explicit CSceneTextView(COpenScene& document);

    void Update(Hint hint, const void* data) override;
    void InitialUpdate() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Scrolls to a line, counted from 1, and selects it.
    void ShowLine(std::int32_t line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();

    bool m_stale = true;
};
