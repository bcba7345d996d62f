#include "EditorScene/ObjectTypes.h"

#include <platform/Tables.h>
#include <platform/Text.h>

#include <algorithm>

namespace {

struct tRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

constexpr tRange kPixels{-10000, 10000};
constexpr tRange kWholePercent{0, 100};
constexpr tRange kScale{-500000, 500000};
constexpr tRange kPosition{0, 100000000};
constexpr tRange kAnyNumber{0, 0x0FFFFFFF};
constexpr std::int32_t kDefaultBackgroundMode = 0x40004;

constexpr bool kScriptable = true;
constexpr bool kFixed = false;

// An attribute's kind is that of its default, and its id its place in the table.
struct tAttributeRow {
    std::string name;
    CVariant defaultValue;
    bool scriptable = kFixed;
    tRange range = {};
    std::string unit = {};
    TextFlags formatFlags = 0;
    std::vector<std::string> allowedValues = {};
};

std::vector<tDefaultAttribute> Attributes(std::initializer_list<tAttributeRow> rows) {
    std::vector<tDefaultAttribute> attributes;
    for (const tAttributeRow& row : rows) {
        attributes.push_back({row.name, static_cast<AttributeId>(attributes.size()), *row.defaultValue.GetKind(),
                              row.unit, row.scriptable, row.range.minimum, row.range.maximum, row.defaultValue,
                              row.formatFlags, row.allowedValues});
    }
    return attributes;
}

tEventExport EventAt(std::string name, std::string unit) {
    return {std::move(name), true, kPosition.minimum, kPosition.maximum, std::move(unit)};
}

tActionExport ChangeObjectAttribute() {
    return {ActionKind::AttributeChange,
            "ChangeObjectAttribute",
            2,
            std::nullopt,
            "Change object attribute",
            "Changes the value of an attribute of an object.\r\n\r\n"
            "Parameters :\r\n\t- attribute : string\r\n\t- value : depends of attribute",
            {}};
}

// Start, Stop, Pause or Resume.
tActionExport PlayControl(const std::string& name, const std::string& subject) {
    return {
        ActionKind::MethodCall, name, 0, std::nullopt, name, name + "s the " + subject + ".\r\n\r\nNo parameter.", {}};
}

tParameterExport LongParameter(std::string name, tRange range, std::string unit = {}) {
    return {std::move(name), ParameterKind::Long, std::move(unit), range.minimum, range.maximum};
}

tParameterExport StringParameter(std::string name) {
    return {std::move(name), ParameterKind::String};
}

tActionExport Method(std::optional<std::string> owner, std::string name, std::string label, tParameterExport parameter,
                     const std::string& help, const std::string& parameterHelp) {
    return {ActionKind::MethodCall, std::move(name),  1,
            std::move(owner),       std::move(label), help + "\r\n\r\nParameter :\r\n\t- " + parameterHelp,
            {std::move(parameter)}};
}

std::vector<tEventExport> MovieEvents() {
    return {{"OnLoad"},
            {"OnUnload"},
            {"OnConnect"},
            {"OnStart"},
            {"OnStop"},
            EventAt("OnPosition", "ms"),
            EventAt("OnFrame", ""),
            {"OnBufferingBegin"},
            {"OnBufferingEnd"},
            {"OnPause"},
            {"OnResume"}};
}

tObjTemplate Image() {
    const std::vector<std::string> cursors = {"arrow",   "cross",   "forbidden", "hand",    "help",
                                              "none",    "sizeall", "size_nesw", "size_ns", "size_nwse",
                                              "size_we", "text",    "uparrow",   "wait",    "working"};
    return {
        .type = ObjectType::Image,
        .element = u"IMG",
        .addTrace = "Add '%1'image to scene",
        .requiredAttribute = ImageAttribute::Name,
        .attributes = Attributes({
            {"name", CVariant::String("Image")},
            {"src", CVariant::String("")},
            {"visible", CVariant::Bool(true), kScriptable, {}, "", 0, {"true", "false"}},
            {"rollover_src", CVariant::String("")},
            {"x", CVariant::Long(0), kScriptable, kPixels},
            {"y", CVariant::Long(0), kScriptable, kPixels},
            {"zindex", CVariant::Long(0), kScriptable, kPixels},
            {"opacity", CVariant::Percent(100), kScriptable, kWholePercent, "%", TextFlag::Integer},
            {"width", CVariant::Percent(100), kScriptable, kScale, "%", TextFlag::Decimal},
            {"height", CVariant::Percent(100), kScriptable, kScale, "%", TextFlag::Decimal},
            {"cursor", CVariant::Handle("arrow"), kScriptable, {}, "", 0, cursors},
            {"trigger", CVariant::Percent(100), kScriptable, kWholePercent, "%", TextFlag::Integer},
        }),
        .events = {{"OnLoad"}, {"OnUnload"}, {"OnClick"}, {"OnDblClick"}, {"OnMouseOut"}, {"OnMouseOver"}},
        .actions = {ChangeObjectAttribute()},
    };
}

tObjTemplate Timer() {
    return {
        .type = ObjectType::Timer,
        .element = u"TIMER",
        .addTrace = "Add '%1' timer object to scene",
        .requiredAttribute = TimerAttribute::Period,
        .attributes = Attributes({
            {"name", CVariant::String("Timer")},
            {"period", CVariant::Long(0), kScriptable, {0, 3600000}, "ms"},
            {"repeat", CVariant::InfiniteLong(1), kFixed, {1, 100000}},
            {"autostart", CVariant::Bool(true)},
        }),
        .events = {{"OnLoad"}, {"OnUnload"}, {"OnTime"}, {"OnPause"}, {"OnResume"}, {"OnStart"}, {"OnStop"}},
        .actions = {ChangeObjectAttribute(), PlayControl("Start", "timer"), PlayControl("Stop", "timer"),
                    PlayControl("Pause", "timer"), PlayControl("Resume", "timer")},
    };
}

tObjTemplate BackgroundEvent() {
    return {
        .type = ObjectType::BackgroundEvent,
        .element = u"BACKGROUND_EVENT",
        .addTrace = "Add '%1' background event object to scene",
        .requiredAttribute = BackgroundEventAttribute::Name,
        .attributes = Attributes({{"name", CVariant::String("BackgroundEvent")}}),
        .events = MovieEvents(),
        .actions = {},
    };
}

tObjTemplate BrowserEvent() {
    return {
        .type = ObjectType::BrowserEvent,
        .element = u"BROWSER_EVENT",
        .addTrace = "Add '%1' browser event object to scene",
        .requiredAttribute = BrowserEventAttribute::Name,
        .attributes = Attributes({
            {"name", CVariant::String("BrowserEvent")},
            {"event", CVariant::Long(-1), kFixed, kAnyNumber},
        }),
        .events = {{"OnLoad"}, {"OnUnload"}, {"OnEvent"}},
        .actions = {},
    };
}

tObjTemplate Background() {
    const tActionExport seekPosition = Method(
        std::nullopt, "SeekPosition", "Seek position", LongParameter("position", kPosition, "ms"),
        "Seeks to a given position, in milliseconds, if applicable.", "position : long. New position in milliseconds");
    const tActionExport seekFrame = Method(std::nullopt, "SeekFrame", "Seek frame", LongParameter("frame", kPosition),
                                           "Seeks to a given frame, if applicable.", "frame : long. New frame");
    return {
        .type = ObjectType::Background,
        .element = u"BACKGROUND",
        .addTrace = "Add '%1' background object to scene",
        .requiredAttribute = BackgroundAttribute::Src,
        .attributes = Attributes({
            {"name", CVariant::String("Background")},
            {"src", CVariant::String(""), kScriptable},
            {"volume", CVariant::Percent(100), kScriptable, kWholePercent, "%", TextFlag::Integer},
            {"autostart", CVariant::Bool(true)},
            {"color", CVariant::Long(0), kScriptable, {0, 11111111}},
            {"width", CVariant::Long(0), kScriptable, kPixels},
            {"height", CVariant::Long(0), kScriptable, kPixels},
            {"x", CVariant::Long(0), kScriptable, kPixels},
            {"y", CVariant::Long(0), kScriptable, kPixels},
            {"mode", CVariant::Long(kDefaultBackgroundMode), kScriptable, kAnyNumber},
        }),
        .events = MovieEvents(),
        .actions = {ChangeObjectAttribute(), PlayControl("Pause", "movie"), PlayControl("Resume", "movie"),
                    seekPosition, seekFrame, PlayControl("Start", "movie"), PlayControl("Stop", "movie")},
    };
}

}  // namespace

const std::vector<tObjTemplate>& GetObjectTemplates() {
    static const std::vector<tObjTemplate> templates = {Image(), Timer(), BackgroundEvent(), BrowserEvent(),
                                                        Background()};
    return templates;
}

const std::vector<tActionExport>& GetSceneActions() {
    static const std::vector<tActionExport> actions = {
        Method("Browser", "OpenURL", "Open url", StringParameter("Url"),
               "Opens an URL in an independant browser frame.", "url : string. The URL to open"),
        Method("Browser", "SendMessage", "Send message", LongParameter("Message", kAnyNumber), "Sends a message.",
               "hMessage : handle. Handle of the message to send"),
        Method("System", "Sleep", "Sleep", LongParameter("duration", kAnyNumber),
               "Pauses the execution of the current processing unit during a given amount of time.",
               "duration : long. The number of milliseconds the processing unit is paused"),
        Method("System", "MessageBox", "Message box", StringParameter("text"),
               "The System.MessageBox() method displays a given message in an information message box.",
               "text : string. The text to display"),
    };
    return actions;
}

bool OwnsSceneActions(std::string_view object) {
    return platform::FindRow(GetSceneActions(), [&](const auto& action) { return action.owner == object; });
}

const tActionExport* FindAction(std::span<const tActionExport> actions, std::string_view name) {
    return platform::FindRow(actions, [&](const auto& action) { return action.name == name || action.label == name; });
}

const tDefaultAttribute* tObjTemplate::FindAttribute(std::string_view name) const {
    return platform::FindRow(attributes, [&](const auto& attribute) { return attribute.name == name; });
}

const tEventExport* tObjTemplate::FindEvent(std::string_view name) const {
    return platform::FindRow(events, [&](const auto& event) { return platform::EqualsNoCase(event.name, name); });
}
