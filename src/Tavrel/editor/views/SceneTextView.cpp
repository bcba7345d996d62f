#include "editor/views/SceneTextView.h"

#include <Ondrix/Ondrix.h>
#include <Ondrix/TextViewMessages.h>
#include <platform/Text.h>

namespace {

constexpr int kFontHeight = 13;
constexpr std::string_view kIndent = "    ";  // a tab would take eight places

constexpr std::pair<UINT, platform::ScrollRequest> kPagingKeys[] = {
    {VK_PRIOR, platform::ScrollRequest::PageBackward},
    {VK_NEXT, platform::ScrollRequest::PageForward},
    {VK_HOME, platform::ScrollRequest::Start},
    {VK_END, platform::ScrollRequest::End},
};

std::optional<LRESULT> PageByKey(HWND window, UINT message, WPARAM pressed, LPARAM) {
    for (const auto& [key, request] : kPagingKeys) {
        if (message == WM_KEYDOWN && key == pressed) {
            return platform::SendMessage(window, WM_VSCROLL, platform::MakeScrollParam(request));
        }
    }
    return std::nullopt;
}

}  // namespace

CSceneTextView::CSceneTextView(COpenScene& document)
    : WindowWidget(platform::CreateWindow({kTextViewWindowClass}, PageByKey)), CView(document, *this) {
    const platform::Font font{"monospace", kFontHeight};
    platform::SendMessage(Handle(), ZVM_SETFONT, 0, &font);
}

// Every edit, undo and redo ends by reporting the modified state.
void CSceneTextView::Update(Hint hint, const void*) {
    if (hint == Hint::InitialUpdate || hint == Hint::ModifiedChanged) InitialUpdate();
}

void CSceneTextView::InitialUpdate() {
    m_stale = true;
    if (isVisible()) Refresh();
}

LRESULT CSceneTextView::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    return AnswerTab("Markup", message, lParam);
}

void CSceneTextView::showEvent(QShowEvent*) {
    platform::PostCall(Handle(), [this] { Refresh(); });
}

void CSceneTextView::Refresh() {
    if (!std::exchange(m_stale, false)) return;
    std::string text = platform::ReplaceAll(platform::ToUtf8(m_document.Scene().SerializeString()), "\r\n", "\n");
    text = platform::ReplaceAll(text, "\t", kIndent);
    if (text.starts_with(platform::kUtf8ByteOrderMark)) text.erase(0, platform::kUtf8ByteOrderMark.size());
    platform::SendMessage(Handle(), WM_SETTEXT, 0, text.c_str());
}

void CSceneTextView::ShowLine(std::int32_t line) {
    Refresh();
    platform::SendMessage(Handle(), ZVM_SELECTLINE, line - 1);
}
