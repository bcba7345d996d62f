#include "dialogs/events/model/EventItems.h"

#include <platform/Text.h>

#include <algorithm>

namespace {

template <class Item>
Item* Nearest(tHItemData* item) {
    for (; item; item = item->parent) {
        if (auto* found = dynamic_cast<Item*>(item)) return found;
    }
    return nullptr;
}

}  // namespace

tHItemData& tHItemData::Append(std::unique_ptr<tHItemData> child) {
    child->parent = this;
    return *children.emplace_back(std::move(child));
}

std::size_t tHItemData::GetIndex() const {
    // From the back, where new items are.
    const auto& siblings = parent->children;
    const auto found = std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& item) { return item.get() == this; });
    return static_cast<std::size_t>(siblings.rend() - found) - 1;
}

tHEventItemData* tHItemData::GetEvent() {
    return Nearest<tHEventItemData>(this);
}

tHActionItemData* tHItemData::GetAction() {
    return Nearest<tHActionItemData>(this);
}

tHEventItemData::tHEventItemData(std::string eventName, std::string eventTime, tEventExport eventDescription)
    : tHItemData(ItemKind::Event, {}),
      name(std::move(eventName)),
      time(std::move(eventTime)),
      description(std::move(eventDescription)) {
    text = MakeText();
}

std::string tHEventItemData::MakeText() const {
    return time.empty() ? name : platform::Concat(name, " at ", time, " ", description.unit);
}

tHActionItemData::tHActionItemData(tObjectAction objectAction, tActionExport actionDescription)
    : tHItemData(objectAction.attribute.empty() ? ItemKind::MethodCall : ItemKind::AttributeChange,
                 actionDescription.label),
      action(std::move(objectAction)),
      description(std::move(actionDescription)) {}

tHNCBItemData::tExcerpt tHNCBItemData::GetExcerpt() const {
    const auto start = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return platform::IsSpace(c); });
    const auto skippedLines = static_cast<std::size_t>(std::count(text.begin(), start, '\n'));

    std::string_view code = platform::Trim(text);
    const bool isCut = code.find('\n') < code.find(';');
    if (isCut) code = platform::Trim(code.substr(0, code.find('\n')));
    return {std::string(code), lineNumber + skippedLines, isCut};
}
