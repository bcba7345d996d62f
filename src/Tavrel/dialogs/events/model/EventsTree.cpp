#include "dialogs/events/model/EventsTree.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

CEventsTree::CEventsTree(IEventsTreeView& view) : m_view(view) {
    SetTreeCtrlToNoEvent();
}

tHEventItemData* CEventsTree::FindEvent(std::string_view name, std::string_view time, const tHItemData* except) {
    for (const auto& item : m_root.children) {
        tHEventItemData* event = item->GetEvent();
        if (event && event != except && event->time == time && platform::EqualsNoCase(event->name, name)) return event;
    }
    return nullptr;
}

std::optional<std::int32_t> CEventsTree::_GetBiggestAt(std::string_view name) const {
    std::optional<std::int32_t> biggest;
    for (const auto& item : m_root.children) {
        const tHEventItemData* event = item->GetEvent();
        if (event && platform::EqualsNoCase(event->name, name)) {
            biggest = std::max(biggest.value_or(0), platform::LeadingInteger(event->time));
        }
    }
    return biggest;
}

void CEventsTree::Insert(tHItemData& parent, std::size_t index, std::unique_ptr<tHItemData> branch) {
    tHItemData& inserted = *branch;
    if (ShowsNoEvent()) {
        Unlink(*m_root.children.front());
        m_selection = &inserted;
    }
    inserted.parent = &parent;
    parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(index), std::move(branch));
    m_view.OnInserted(inserted);
}

std::size_t CEventsTree::CountChildren(const tHItemData& parent) const {
    return ShowsNoEvent() ? 0 : parent.children.size();
}

std::unique_ptr<tHItemData> CEventsTree::Take(tHItemData& branch) {
    tHItemData& parent = *branch.parent;
    const std::size_t index = branch.GetIndex();
    auto taken = Unlink(branch);
    if (m_root.children.empty()) {
        SetTreeCtrlToNoEvent();
    } else {
        Select(parent.children.empty() ? parent : *parent.children[std::min(index, parent.children.size() - 1)]);
    }
    return taken;
}

void CEventsTree::SetText(tHItemData& item, std::string text) {
    item.text = std::move(text);
    m_view.OnTextChanged(item);
}

void CEventsTree::Select(tHItemData& item) {
    m_selection = &item;
    m_view.OnSelected(item);
}

bool CEventsTree::ShowsNoEvent() const {
    return m_root.children.front()->kind == ItemKind::NoEvent;
}

void CEventsTree::SetTreeCtrlToNoEvent() {
    tHItemData& placeholder = m_root.Append(std::make_unique<tHItemData>(ItemKind::NoEvent, "No Event"));
    m_view.OnInserted(placeholder);
    Select(placeholder);
}

std::unique_ptr<tHItemData> CEventsTree::Unlink(tHItemData& branch) {
    m_view.OnRemoving(branch);
    auto& siblings = branch.parent->children;
    const auto place = siblings.begin() + static_cast<std::ptrdiff_t>(branch.GetIndex());
    auto unlinked = std::move(*place);
    siblings.erase(place);
    unlinked->parent = nullptr;
    return unlinked;
}
