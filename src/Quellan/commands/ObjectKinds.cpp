#include "commands/ObjectKinds.h"

namespace {

template <class Data>
constexpr tRecordField Field(CVariant Data::*member, AttributeId attribute, std::string_view trace = {}) {
    return {static_cast<CVariant tCmdObjData::*>(member), attribute, trace};
}

// A hint whose record holds the values of the attributes.
template <Hint Code, class Record, AttributeId... Attributes>
constexpr tHintGroup WithValues() {
    return {(MaskOf(Attributes) | ...), [](const IEditorScene& scene, ObjectHandle object, CAudience& audience) {
                const Record record{object, scene.GetAttribute(object, Attributes)...};
                audience.Tell(Code, &record);
            }};
}

// A hint that only names the object.
template <Hint Code, AttributeId... Attributes>
constexpr tHintGroup WithHandle() {
    return {(MaskOf(Attributes) | ...), [](const IEditorScene&, ObjectHandle object, CAudience& audience) {
                audience.Tell(Code, HintData(object));
            }};
}

constexpr tHintGroup kNameHint = WithValues<Hint::NameChanged, tHintNameChanged, kNameAttribute>();

namespace image {
using namespace ImageAttribute;

constexpr tRecordField kFields[] = {
    Field(&tImageData::name, Name, "Get name attribute"),
    Field(&tImageData::src, Src, "Get src attribute"),
    Field(&tImageData::visible, Visible, "Get visibility attribute"),
    Field(&tImageData::rolloverSrc, RolloverSrc, "Get rolloversrc attribute"),
    Field(&tImageData::x, X, "Get x attribute"),
    Field(&tImageData::y, Y, "Get y attribute"),
    Field(&tImageData::zIndex, ZIndex, "Get zindex attribute"),
    Field(&tImageData::trigger, Trigger, "Get trigger attribute"),
    Field(&tImageData::opacity, Opacity, "Get opacity attribute"),
    Field(&tImageData::width, Width, "Get width attribute"),
    Field(&tImageData::height, Height, "Get height attribute"),
    Field(&tImageData::cursor, Cursor, "Get cursor attribute"),
};

// No view shows the trigger.
constexpr tHintGroup kHints[] = {
    kNameHint,
    WithValues<Hint::PositionChanged, tHintPosChanged, X, Y>(),
    WithValues<Hint::VisibilityChanged, tHintVisibilityChanged, Visible>(),
    WithValues<Hint::SizeChanged, tHintSizeChanged, Width, Height>(),
    WithValues<Hint::SourceChanged, tHintSrcChanged, Src>(),
    WithValues<Hint::RolloverChanged, tHintSrcChanged, RolloverSrc>(),
    WithValues<Hint::ZOrderChanged, tHintZOrderChanged, ZIndex>(),
    WithValues<Hint::OpacityChanged, tHintOpacityChanged, Opacity>(),
    WithValues<Hint::CursorChanged, tHintCursorChanged, Cursor>(),
};
}  // namespace image

namespace timer {
using namespace TimerAttribute;

constexpr tRecordField kFields[] = {
    Field(&tTimerData::name, Name),
    Field(&tTimerData::period, Period),
    Field(&tTimerData::repeat, Repeat),
    Field(&tTimerData::autostart, Autostart),
};

constexpr tHintGroup kHints[] = {kNameHint, WithHandle<Hint::AttributesChanged, Period, Repeat, Autostart>()};
}  // namespace timer

namespace background_event {
using namespace BackgroundEventAttribute;

constexpr tRecordField kFields[] = {Field(&tBackgroundEventData::name, Name, "Get name attribute")};
constexpr tHintGroup kHints[] = {kNameHint};
}  // namespace background_event

namespace browser_event {
using namespace BrowserEventAttribute;

constexpr tRecordField kFields[] = {
    Field(&tBrowserEventData::name, Name, "Get name attribute"),
    Field(&tBrowserEventData::event, Event, "Get event attribute"),
};

constexpr tHintGroup kHints[] = {kNameHint, WithHandle<Hint::AttributesChanged, Event>()};
}  // namespace browser_event

namespace background {
using namespace BackgroundAttribute;

constexpr tRecordField kFields[] = {
    Field(&tBackgroundData::name, Name),  //
    Field(&tBackgroundData::src, Src),
    Field(&tBackgroundData::volume, Volume),
    Field(&tBackgroundData::autostart, Autostart),
    Field(&tBackgroundData::color, Color),
    Field(&tBackgroundData::width, Width),
    Field(&tBackgroundData::height, Height),
    Field(&tBackgroundData::x, X),
    Field(&tBackgroundData::y, Y),
    Field(&tBackgroundData::mode, Mode),
};

constexpr tHintGroup kHints[] = {
    kNameHint,
    WithValues<Hint::SourceChanged, tHintSrcChanged, Src>(),
    WithValues<Hint::BgAttChanged, tHintBgAttChanged, Volume, Autostart>(),
    WithValues<Hint::PositionChanged, tHintPosChanged, X, Y>(),
    WithValues<Hint::SizeChanged, tHintSizeChanged, Width, Height>(),
    WithValues<Hint::BgColorChanged, tHintBgColorChanged, Color>(),
    WithValues<Hint::BgModeChanged, tHintBgModeChanged, Mode>(),
};
}  // namespace background

// In the order of ObjectType.
constexpr tObjectKind kKinds[kObjectTypeCount] = {
    {&IEditorScene::AddImage, image::kFields, image::kHints},
    {&IEditorScene::AddTimer, timer::kFields, timer::kHints},
    {&IEditorScene::AddBackgroundEvent, background_event::kFields, background_event::kHints},
    {&IEditorScene::AddBrowserEvent, browser_event::kFields, browser_event::kHints},
    {&IEditorScene::AddBackground, background::kFields, background::kHints},
};

}  // namespace

const tObjectKind& ObjectKind(ObjectType type) {
    return kKinds[static_cast<std::size_t>(type)];
}
