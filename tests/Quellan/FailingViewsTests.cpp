// Views that raise while a command tells them of its change: the call's result says whether the change stands, and
// every view ends up showing the scene as it is.
#include <Mordane/Exception.h>
#include <support/Files.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include <map>

using namespace test;

namespace {

using Values = std::map<AttributeId, std::string>;

// What a view that shows everything knows: the followed values and the events of each object, and whether the
// document is modified.
struct tPicture {
    std::map<ObjectHandle, Values> values;
    std::map<ObjectHandle, std::string> events;
    bool modified = false;

    bool operator==(const tPicture&) const = default;
};

// Views follow every attribute but the trigger of an image.
Values ReadValues(const IZDocScene& scene, ObjectHandle object) {
    Values values;
    const bool image = scene.GetObjectType(object) == ObjectType::Image;
    for (AttributeId id = 0; id < scene.GetObjectDefaultAttributesCount(object); ++id) {
        if (!image || id != ImageAttribute::Trigger) values[id] = scene.GetAttribute(object, id).GetTText();
    }
    return values;
}

std::string ReadEvents(const IZDocScene& scene, ObjectHandle object) {
    std::string text;
    for (EventHandle event = scene.GetObjectFirstEvent(object); event;
         event = scene.GetObjectNextEvent(object, event)) {
        text += scene.GetEventName(event) + ':';
        for (auto action = scene.GetEventFirstAction(event); action;
             action = scene.GetEventNextAction(action->handle)) {
            text += action->object + '.' + action->member + '(' + action->value.value_or("") + ')';
        }
        text += ';';
    }
    return text;
}

tPicture PictureOf(const IZDocScene& scene) {
    tPicture picture{.modified = scene.GetHistory()->IsModified()};
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        picture.values[object] = ReadValues(scene, object);
        picture.events[object] = ReadEvents(scene, object);
    }
    return picture;
}

// The object and the values of a hint record.
using Heard = std::pair<ObjectHandle, std::vector<CVariant>>;

template <class Record>
Heard One(const void* data) {
    const auto& [object, value] = HintRecord<Record>(data);
    return {object, {value}};
}

template <class Record>
Heard Two(const void* data) {
    const auto& [object, first, second] = HintRecord<Record>(data);
    return {object, {first, second}};
}

const std::map<Hint, Heard (*)(const void*)> kRecords = {
    {Hint::NameChanged, One<tHintNameChanged>},
    {Hint::PositionChanged, Two<tHintPosChanged>},
    {Hint::SourceChanged, One<tHintSrcChanged>},
    {Hint::ZOrderChanged, One<tHintZOrderChanged>},
    {Hint::OpacityChanged, One<tHintOpacityChanged>},
    {Hint::SizeChanged, Two<tHintSizeChanged>},
    {Hint::BgAttChanged, Two<tHintBgAttChanged>},
    {Hint::RolloverChanged, One<tHintSrcChanged>},
    {Hint::VisibilityChanged, One<tHintVisibilityChanged>},
    {Hint::CursorChanged, One<tHintCursorChanged>},
    {Hint::BgColorChanged, One<tHintBgColorChanged>},
    {Hint::BgModeChanged, One<tHintBgModeChanged>},
};

// The attributes whose values a hint carries, for each kind of object. Timers and browser events have the rest of
// theirs read again at the hint that names them.
const std::map<std::pair<ObjectType, Hint>, std::vector<AttributeId>> kCarried = [] {
    using namespace ImageAttribute;
    namespace Back = BackgroundAttribute;
    constexpr ObjectType kImage = ObjectType::Image, kBackground = ObjectType::Background;
    std::map<std::pair<ObjectType, Hint>, std::vector<AttributeId>> carried = {
        {{kImage, Hint::PositionChanged}, {X, Y}},
        {{kImage, Hint::VisibilityChanged}, {Visible}},
        {{kImage, Hint::SizeChanged}, {Width, Height}},
        {{kImage, Hint::SourceChanged}, {Src}},
        {{kImage, Hint::RolloverChanged}, {RolloverSrc}},
        {{kImage, Hint::ZOrderChanged}, {ZIndex}},
        {{kImage, Hint::OpacityChanged}, {Opacity}},
        {{kImage, Hint::CursorChanged}, {Cursor}},
        {{kBackground, Hint::SourceChanged}, {Back::Src}},
        {{kBackground, Hint::BgAttChanged}, {Back::Volume, Back::Autostart}},
        {{kBackground, Hint::PositionChanged}, {Back::X, Back::Y}},
        {{kBackground, Hint::SizeChanged}, {Back::Width, Back::Height}},
        {{kBackground, Hint::BgColorChanged}, {Back::Color}},
        {{kBackground, Hint::BgModeChanged}, {Back::Mode}},
    };
    for (std::size_t type = 0; type < kObjectTypeCount; ++type) {
        carried[{static_cast<ObjectType>(type), Hint::NameChanged}] = {kNameAttribute};
    }
    return carried;
}();

// Keeps its own picture of the scene from the hints that it hears, and raises once, after taking in a hint, when
// told to.
class PictureView final : public TImplements<CComBase, IView> {
public:
    static TComPtr<PictureView> Of(const SceneDocument& document) {
        auto view = MakeObject<PictureView>(*document);
        Check(Query<IViewSubscribtion>(&*document)->AddView(view.Get()));
        return view;
    }

    explicit PictureView(const IZDocScene& scene) : picture(PictureOf(scene)), m_scene(scene) {}

    void Update(Hint hint, const void* data) override {
        ++heard;
        TakeIn(hint, data);
        if (failAt > 0 && --failAt == 0) WmxThrow(RecordingView::kFailure);
    }

    void ActivateFrame() override {}
    void InitialUpdate() override {}

    tPicture picture;
    int heard = 0;
    int failAt = 0;

private:
    void TakeIn(Hint hint, const void* data) {
        switch (hint) {
            case Hint::ObjectAdded:
                picture.values[HintObject(data)] = ReadValues(m_scene, HintObject(data));
                picture.events[HintObject(data)] = ReadEvents(m_scene, HintObject(data));
                break;
            case Hint::ObjectDeleted:
                picture.values.erase(HintObject(data));
                picture.events.erase(HintObject(data));
                break;
            case Hint::AttributesChanged:
                picture.values[HintObject(data)] = ReadValues(m_scene, HintObject(data));
                break;
            case Hint::EventsChanged: {
                const ObjectHandle object = HintRecord<ObjectHandle>(data);
                picture.events[object] = ReadEvents(m_scene, object);
                break;
            }
            case Hint::ModifiedChanged: picture.modified = HintRecord<bool>(data); break;
            default: {
                const auto [object, values] = kRecords.at(hint)(data);
                const auto& attributes = kCarried.at({m_scene.GetObjectType(object), hint});
                for (std::size_t i = 0; i < values.size(); ++i) {
                    picture.values[object][attributes[i]] = values[i].GetTText();
                }
            }
        }
    }

    const IZDocScene& m_scene;
};

// A scene with two images, a timer and the background, and views on either side of one that fails.
struct Stage {
    Stage() {
        p = scene.Read<tImageData>(scene.Add<tImageData>("P"));
        q = scene.Read<tImageData>(scene.Add<tImageData>("Q"));
        t = scene.Read<tTimerData>(scene.Add<tTimerData>("T"));
        back = scene.Read<tBackgroundData>(scene.Add<tBackgroundData>("Back"));
    }

    void Watch() {
        older = PictureView::Of(scene);
        failing = PictureView::Of(scene);
        newer = PictureView::Of(scene);
    }

    auto State() const {
        return std::tuple(scene.Text(), scene->GetHistory()->GetSize(), scene->CanUndo(), scene->CanRedo(),
                          scene->GetHistory()->IsModified());
    }

    void ExpectViewsInStep(const std::string& when) const {
        const tPicture actual = PictureOf(*scene);
        const std::pair<const char*, const PictureView*> views[] = {
            {"older", older.Get()}, {"failing", failing.Get()}, {"newer", newer.Get()}};
        for (const auto& [name, view] : views) EXPECT_TRUE(view->picture == actual) << when << ", " << name << " view";
    }

    const SceneDocument scene;
    tImageData p, q;
    tTimerData t;
    tBackgroundData back;
    TComPtr<PictureView> older, failing, newer;
};

tObjectEventExport Call(ObjectHandle object, const char* parameter) {
    return {
        .kind = EventChange::Add, .object = object, .eventName = "OnClick", .action = "Sleep", .parameter = parameter};
}

HRESULT AddWithChain(Stage& s) {
    tImageData image;
    image.name.SetTSTR("N");
    s.p.zIndex.SetLong(-1);
    image.next = &s.p;
    return s.scene->AddSceneObject(image, nullptr);
}

HRESULT AddTimer(Stage& s) {
    tTimerData timer;
    return s.scene->AddSceneObject(timer, nullptr);
}

HRESULT SetTwoImages(Stage& s) {
    s.p.x.SetLong(5);
    s.p.zIndex.SetLong(3);
    s.q.opacity.SetPercent(10);
    s.p.next = &s.q;
    return s.scene->SetObjectAttributes(s.p);
}

HRESULT SetTimer(Stage& s) {
    s.t.name.SetTSTR("U");
    s.t.period.SetLong(7);
    return s.scene->SetObjectAttributes(s.t);
}

HRESULT SetMixed(Stage& s) {
    s.back.color.SetLong(3);
    s.p.y.SetLong(9);
    s.back.next = &s.p;
    return s.scene->SetObjectAttributes(static_cast<const tCmdObjData&>(s.back));
}

HRESULT RemoveTwo(Stage& s) {
    s.p.next = &s.t;
    return s.scene->RemoveObject(s.p, nullptr);
}

HRESULT ChangeEvents(Stage& s) {
    const tObjectEventExport changes[] = {Call(s.p.object, "1"), Call(s.p.object, "2")};
    return s.scene->ProcessEventsForObject(changes);
}

HRESULT Undo(Stage& s) {
    return s.scene->Undo();
}

HRESULT Redo(Stage& s) {
    return s.scene->Redo();
}

HRESULT Save(Stage& s) {
    return s.scene.Document().OnSaveDocument(ScratchPath("saved.zeml"));
}

// It answers with a bool, and raises a failure.
HRESULT RaiseVersion(Stage& s) {
    return s.scene->CheckAndModifyZEMLVersion(1.3F) ? S_OK : S_FALSE;
}

struct tCommandCase {
    std::string name;
    std::vector<HRESULT (*)(Stage&)> before;  // each must succeed
    HRESULT (*call)(Stage&);
    int hints;  // that each view hears, the modified state last
};

// clang-format off
const tCommandCase kCases[] = {
    // name                         before                   call           hints
    {"add with a chain",            {},                      AddWithChain,  3},
    {"add",                         {},                      AddTimer,      2},
    {"set a chain",                 {},                      SetTwoImages,  4},
    {"set a timer",                 {},                      SetTimer,      3},
    {"set of mixed kinds",          {},                      SetMixed,      3},
    {"remove",                      {},                      RemoveTwo,     3},
    {"events",                      {},                      ChangeEvents,  2},
    {"undo an add with a chain",    {AddWithChain},          Undo,          3},
    {"undo a set",                  {SetTwoImages},          Undo,          4},
    {"undo a removal",              {RemoveTwo},             Undo,          3},
    {"undo events",                 {ChangeEvents},          Undo,          2},
    {"redo an add with a chain",    {AddWithChain, Undo},    Redo,          3},
    {"redo a removal",              {RemoveTwo, Undo},       Redo,          3},
    {"redo a set",                  {SetTwoImages, Undo},    Redo,          4},
    {"redo events",                 {ChangeEvents, Undo},    Redo,          2},
    {"save",                        {},                      Save,          1},
    {"version",                     {},                      RaiseVersion,  1},
};
// clang-format on

HRESULT Perform(const tCommandCase& command, Stage& s) {
    try {
        return command.call(s);
    } catch (const CWmxException& error) {
        return error.Code();
    }
}

TEST(FailingViews, ACallFailsOnlyWhenAllIsTakenBackAndEveryViewFollows) {
    for (const tCommandCase& command : kCases) {
        Stage clean;
        for (const auto step : command.before) ASSERT_EQ(step(clean), S_OK) << command.name;
        clean.Watch();
        const auto before = clean.State();
        ASSERT_EQ(Perform(command, clean), S_OK) << command.name;
        const auto after = clean.State();
        ASSERT_NE(after, before) << command.name;
        EXPECT_EQ(clean.failing->heard, command.hints) << command.name;
        clean.ExpectViewsInStep(command.name);

        for (int failing = 1; failing <= command.hints; ++failing) {
            const std::string when = command.name + ", failing at hint " + std::to_string(failing);
            Stage s;
            for (const auto step : command.before) ASSERT_EQ(step(s), S_OK) << when;
            s.Watch();
            s.failing->failAt = failing;
            ShownMessages shown;
            const HRESULT result = Perform(command, s);
            const bool stands = failing == command.hints;
            EXPECT_EQ(result, stands ? S_OK : RecordingView::kFailure) << when;
            EXPECT_EQ(s.State(), stands ? after : before) << when;
            EXPECT_EQ(shown.Take().size(), stands ? 1U : 0U) << when;
            s.ExpectViewsInStep(when);
        }
    }
}

}  // namespace
