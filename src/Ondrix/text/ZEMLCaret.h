#pragma once

#include <platform/WindowMessages.h>
#include <platform/XorShape.h>

#include "framework/SceneObjectBase.h"
#include "text/TextInterfaces.h"

// The markup view's blinking caret. It shows only while the window has the focus, and always stands in the text.
class CZEMLCaret final : public TImplements<CSceneObjectBase, IZEMLTextChangeSink> {
public:
    tCharPos GetPosition() const { return m_position; }
    // By an arrow key; other keys do nothing.
    void Move(UINT key);
    void MoveTo(POINT clientPoint);
    // After each painting of the window.
    void Draw();

    void TextChanged() override { m_position = m_text->Clamped(m_position); }
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;

    tCharPos Previous() const;
    tCharPos Next() const;
    void Place(tCharPos position, std::size_t column);
    void Place(tCharPos position) { Place(position, position.character); }
    void StartBlinking();

    HWND m_window = HWND::None;
    IZEMLSelector* m_text = nullptr;
    IZEMLScroller* m_scroller = nullptr;
    IZEMLGfxManager* m_gfx = nullptr;

    tCharPos m_position;
    std::size_t m_column = 0;  // kept while the caret passes over shorter lines
    bool m_visible = false;
    platform::XorShape m_shape;
};
