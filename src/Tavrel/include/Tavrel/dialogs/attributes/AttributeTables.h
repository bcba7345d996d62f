// The rows of the two tables that describe an attribute dialog: its fields, and what it previews.
#pragma once

#include <Quellan/IView.h>
#include <Tavrel/controls/EditRules.h>

#include <functional>
#include <span>

enum class FieldType {
    Name,
    LongName,  // without a limit on its length
    Path,
    LongPath,  // likewise
    Boolean,   // a list of "true" and "false"
    Long,
    WholePercent,  // loses its decimals
    Percent,
    // A dialog fills and reads these three itself.
    List,
    CheckBox,
    Color,
};

struct tAttributeField {
    std::string_view group;  // the title of the box that it stands in; none for the top of the dialog
    int id;
    const char* label;
    AttributeId attribute;
    FieldType type;
    InputMode mode = InputMode::Text;  // of a number
    std::optional<Hint> hint = {};     // the preview that follows the typing of a number
    const char* unit = "";
};

// How far a previewed number is held to its attribute's range, while the field still shows what was typed.
enum class PreviewLimit { None, Maximum, Range };

struct tAttributePreview {
    using ValueOf = std::function<CVariant(AttributeId)>;

    Hint hint;
    PreviewLimit limit;
    std::span<const AttributeId> attributes;
    void (*send)(IViewSubscribtion& views, ObjectHandle object, const ValueOf& valueOf);
};

template <AttributeId... Attributes>
inline constexpr AttributeId kAttributeList[] = {Attributes...};

// The hint `Code`, whose `Record` holds the values of the attributes.
template <Hint Code, class Record, AttributeId... Attributes>
constexpr tAttributePreview Previewed(PreviewLimit limit = PreviewLimit::None) {
    return {Code, limit, kAttributeList<Attributes...>,
            [](IViewSubscribtion& views, ObjectHandle object, const tAttributePreview::ValueOf& valueOf) {
                const Record record{object, valueOf(Attributes)...};
                views.UpdateAllViews(Code, &record, nullptr);
            }};
}

struct tAttributeForm {
    ObjectType type;
    const char* title;
    std::span<const tAttributeField> fields;           // in tab order
    std::span<const tAttributePreview> previews = {};  // in the order in which Cancel takes them back
};
