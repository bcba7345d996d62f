#include "text/ZEMLCaret.h"

#include <platform/Window.h>

namespace {

constexpr UINT kBlinkTimer = 1000;
constexpr std::chrono::milliseconds kBlinkPeriod{500};
constexpr LONG kCaretWidth = 2;
constexpr std::size_t kLineEnd = SIZE_MAX;

}  // namespace

void CZEMLCaret::OnSiteChanged() {
    m_window = SiteAs<IZEMLWindow>().GetWindow();
    m_text = &Service<IZEMLSelector>();
    m_scroller = &Service<IZEMLScroller>();
    m_gfx = &Service<IZEMLGfxManager>();
    Connect<IZEMLTextChangeSink>(*m_text);
    StartBlinking();
}

void CZEMLCaret::OnSiteRemoving() noexcept {
    platform::KillTimer(m_window, kBlinkTimer);
}

void CZEMLCaret::StartBlinking() {
    platform::SetTimer(m_window, kBlinkTimer, kBlinkPeriod, [this] {
        m_visible = !m_visible;
        Draw();
    });
}

void CZEMLCaret::Draw() {
    if (!m_visible || platform::GetFocus() != m_window) return m_shape.Hide();
    const POINT at = m_text->GetPoint(m_position);
    const RECT rect = MakeRect(POINT{std::max(at.x - 1, 0), at.y}, SIZE{kCaretWidth, m_gfx->GetLineHeight()});
    m_shape.Show(m_window, [client = m_scroller->TextToClient(rect)](platform::Dc& dc) {
        dc.rasterOp = platform::RasterOp::Not;
        dc.Rectangle(client);
    });
}

tCharPos CZEMLCaret::Previous() const {
    if (m_position.character > 0) return {m_position.line, m_position.character - 1};
    return m_position.line > 0 ? m_text->Clamped({m_position.line - 1, kLineEnd}) : m_position;
}

tCharPos CZEMLCaret::Next() const {
    const tCharPos next = m_text->Clamped({m_position.line, m_position.character + 1});
    const bool wraps = next == m_position && m_position.line + 1 < m_text->GetLineCount();
    return wraps ? tCharPos{m_position.line + 1, 0} : next;
}

void CZEMLCaret::Move(UINT key) {
    switch (key) {
        case VK_LEFT: return Place(Previous());
        case VK_RIGHT: return Place(Next());
        case VK_UP: return Place({std::max<std::size_t>(m_position.line, 1) - 1, m_column}, m_column);
        case VK_DOWN: return Place({m_position.line + 1, m_column}, m_column);
        default: return;
    }
}

void CZEMLCaret::MoveTo(POINT clientPoint) {
    Place(m_text->GetCharPosFromPoint(m_scroller->ClientToText(clientPoint)));
}

// It shows at once, and for a whole period.
void CZEMLCaret::Place(tCharPos position, std::size_t column) {
    m_position = m_text->Clamped(position);
    m_column = column;
    m_visible = true;
    Draw();
    StartBlinking();
}
