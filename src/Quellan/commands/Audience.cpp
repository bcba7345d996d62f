#include "commands/Audience.h"

#include <Mordane/ErrorLog.h>
#include <platform/MessageBox.h>
#include <platform/Numbers.h>

#include <algorithm>

namespace {

constexpr std::string_view kSource = "Audience";

bool Contains(const std::vector<TComPtr<IView>>& views, const IView* view) {
    return std::ranges::any_of(views, [view](const TComPtr<IView>& member) { return member.Get() == view; });
}

}  // namespace

CAudience::CAudience(IViewSubscribtion& views, IView* sender, Failures failures)
    : m_views(views), m_sender(sender), m_failures(failures) {}

CAudience CAudience::Reached() const {
    CAudience reached(m_views, nullptr, Failures::GoPast);
    reached.m_members = m_reached;
    if (m_sender) reached.m_members->emplace_back(m_sender);
    return reached;
}

void CAudience::Tell(Hint hint, const void* data) {
    m_told = true;
    // As the subscription walks its views: those added meanwhile are not reached, and those removed are not found.
    ListPosition position = m_views.EnumFirstView();
    while (const TComPtr<IView> view = m_views.EnumNextView(position)) {
        if (Includes(view.Get())) TellOne(*view, hint, data);
    }
}

bool CAudience::Includes(const IView* view) const {
    return m_members ? Contains(*m_members, view) : view != m_sender;
}

void CAudience::TellOne(IView& view, Hint hint, const void* data) {
    if (!Contains(m_reached, &view)) m_reached.emplace_back(&view);
    if (m_failures == Failures::Stop) {
        view.Update(hint, data);
        return;
    }
    try {
        view.Update(hint, data);
    } catch (...) {
        const CWmxException error = WmxCurrentException();
        WmxLogExHelper(error, __LINE__, kSource, "Telling a view");
        if (!m_firstFailure) m_firstFailure = error;
    }
}

void CAudience::ShowFirstFailure() const {
    if (!m_firstFailure) return;
    const std::string reason = *m_firstFailure->what()
                                   ? m_firstFailure->what()
                                   : "Error 0x" + platform::ToHex(static_cast<std::uint32_t>(m_firstFailure->Code()));
    platform::ShowMessage(HWND::None, "The change was made, but a view of the document could not show it.\n\n" + reason,
                          {});
}
