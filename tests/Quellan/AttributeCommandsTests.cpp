#include <platform/Text.h>
#include <support/Files.h>
#include <support/compiler/Compile.h>
#include <support/documents/SceneDocument.h>

#include <gmock/gmock.h>

#include <functional>
#include <variant>
#include <vector>

using namespace test;
using platform::ReplaceAll;

namespace {

// Every attribute written, most of them with the value that they would have if they were not.
const std::string kElements[] = {
    R"(<BACKGROUND name="Film" src="film.avi" volume="80%" x="0" y="0" color="0" mode="262148"/>)",
    R"(<IMG name="Boat" src="p.gif" x="0" y="0" cursor="arrow" opacity="100%" zindex="0" visible="true"/>)",
    R"(<IMG name="Gull" src="p.gif" x="7" width="100.00%" trigger="100%"/>)",
    R"(<TIMER name="Tick" period="0" repeat="1" autostart="true"/>)",
    R"(<BACKGROUND_EVENT name="Cue"/>)",
    R"(<BROWSER_EVENT name="Call" event="2"/>)",  // the compiler refuses the editor's -1
};

std::string Unedited() {
    std::string elements;
    for (const std::string& element : kElements) elements += element + "\n";
    return Document("1.2", elements);
}

// The records of the named objects as the document gives them, chained in that order.
class Records {
public:
    Records(const SceneDocument& scene, const std::vector<std::string_view>& names) {
        for (const std::string_view name : names) {
            const ObjectHandle object = scene->GetObject(std::string(name));
            m_data.push_back(Read(scene, object, scene->GetObjectType(object)));
        }
        for (std::size_t i = 1; i < m_data.size(); ++i) std::visit([&](auto& d) { d.next = Base(i); }, m_data[i - 1]);
    }

    tCmdObjData& First() { return *Base(0); }
    // Through the command for the first record's own kind.
    HRESULT SetFirst(IZDocScene& scene) {
        return std::visit([&](const auto& d) { return scene.SetObjectAttributes(d); }, m_data.at(0));
    }
    template <class Data>
    Data& At(std::size_t index) {
        return std::get<Data>(m_data.at(index));
    }

private:
    using Any = std::variant<tImageData, tTimerData, tBackgroundEventData, tBrowserEventData, tBackgroundData>;

    static Any Read(const SceneDocument& scene, ObjectHandle object, ObjectType type) {
        switch (type) {
            case ObjectType::Image: return scene.Read<tImageData>(object);
            case ObjectType::Timer: return scene.Read<tTimerData>(object);
            case ObjectType::BackgroundEvent: return scene.Read<tBackgroundEventData>(object);
            case ObjectType::BrowserEvent: return scene.Read<tBrowserEventData>(object);
            case ObjectType::Background: break;
        }
        return scene.Read<tBackgroundData>(object);
    }
    tCmdObjData* Base(std::size_t index) {
        return std::visit([](auto& d) { return static_cast<tCmdObjData*>(&d); }, m_data.at(index));
    }

    std::vector<Any> m_data;  // the chain points into it, so it never grows after construction
};

struct Edit {
    const char* what;
    std::vector<std::string_view> objects;
    std::function<HRESULT(IZDocScene&, Records&)> run;
    std::string before;  // the one piece of the document that changes
    std::string after;
};

template <class Data>
std::function<HRESULT(IZDocScene&, Records&)> Set(std::function<void(Data&)> change) {
    return [change](IZDocScene& scene, Records& records) {
        change(records.At<Data>(0));
        return scene.SetObjectAttributes(records.At<Data>(0));
    };
}

const Edit kEdits[] = {
    {"the volume of a background",
     {"Film"},
     Set<tBackgroundData>([](auto& d) { d.volume.SetPercent(50); }),
     R"(volume="80%")",
     R"(volume="50%")"},
    {"a move of a background",
     {"Film"},
     Set<tBackgroundData>([](auto& d) { d.x.SetLong(3); }),
     R"(volume="80%" x="0")",
     R"(volume="80%" x="3")"},
    {"a background's colour",
     {"Film"},
     Set<tBackgroundData>([](auto& d) { d.color.SetLong(255); }),
     R"(color="0")",
     R"(color="255")"},
    {"a move of an image",
     {"Boat"},
     Set<tImageData>([](auto& d) { d.x.SetLong(5); }),
     R"(name="Boat" src="p.gif" x="0")",
     R"(name="Boat" src="p.gif" x="5")"},
    {"a rename of an image",
     {"Boat"},
     Set<tImageData>([](auto& d) { d.name.SetTSTR("Ship"); }),
     R"(name="Boat")",
     R"(name="Ship")"},
    {"an image's opacity",
     {"Boat"},
     Set<tImageData>([](auto& d) { d.opacity.SetPercent(40); }),
     R"(opacity="100%")",
     R"(opacity="40%")"},
    {"an image's cursor",
     {"Boat"},
     Set<tImageData>([](auto& d) { d.cursor.SetTHandle("hand"); }),
     R"(cursor="arrow")",
     R"(cursor="hand")"},
    {"an image set back to its default x",
     {"Gull"},
     Set<tImageData>([](auto& d) { d.x.SetLong(0); }),
     R"(src="p.gif" x="7" width)",
     R"(src="p.gif" width)"},
    {"a timer's period",
     {"Tick"},
     Set<tTimerData>([](auto& d) { d.period.SetLong(500); }),
     R"(period="0")",
     R"(period="500")"},
    {"a timer's repeat",
     {"Tick"},
     Set<tTimerData>([](auto& d) { d.repeat.SetInfiniteLong(CVariant::kInfinite); }),
     R"(repeat="1")",
     R"(repeat="infinite")"},
    {"a rename of a background event",
     {"Cue"},
     Set<tBackgroundEventData>([](auto& d) { d.name.SetTSTR("Clip"); }),
     R"(name="Cue")",
     R"(name="Clip")"},
    {"a browser event's number",
     {"Call"},
     Set<tBrowserEventData>([](auto& d) { d.event.SetLong(3); }),
     R"(event="2")",
     R"(event="3")"},
    {"an image chain that moves one of two",
     {"Boat", "Gull"},
     [](IZDocScene& scene, Records& records) {
         records.At<tImageData>(1).y.SetLong(2);
         return scene.SetObjectAttributes(records.At<tImageData>(0));
     },
     R"(trigger="100%"/>)",
     R"(trigger="100%" y = "2"/>)"},
    {"a mixed chain that changes the background",
     {"Boat", "Film", "Tick"},
     [](IZDocScene& scene, Records& records) {
         records.At<tBackgroundData>(1).volume.SetPercent(100);
         return scene.SetObjectAttributes(records.First());
     },
     R"( volume="80%")",
     ""},
};

void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.what;
}

class AttributeCommands : public testing::TestWithParam<Edit> {
protected:
    AttributeCommands() { WriteFile(ScratchPath("p.gif"), "GIF89a"); }

    const std::string m_path = WriteFile(ScratchPath("attributes.zeml"), Unedited());
};

TEST_P(AttributeCommands, ChangeOnlyTheBytesOfWhatTheyChange) {
    const Edit& edit = GetParam();
    const std::string unedited = Unedited();
    ASSERT_EQ(unedited.find(edit.before), unedited.rfind(edit.before)) << "the piece is not unique";
    const std::string expected = ReplaceAll(unedited, edit.before, edit.after);

    const SceneDocument scene(m_path);
    ASSERT_EQ(scene.Text(), unedited);
    Records records(scene, edit.objects);
    ASSERT_EQ(edit.run(*scene, records), S_OK);
    EXPECT_EQ(scene.Text(), expected);
    ASSERT_EQ(scene->Undo(), S_OK);
    EXPECT_EQ(scene.Text(), unedited);
    ASSERT_EQ(scene->Redo(), S_OK);
    EXPECT_EQ(scene.Text(), expected);

    const std::string saved = ScratchPath("saved.zeml");
    ASSERT_EQ(scene.Document().OnSaveDocument(saved), S_OK);
    const Compilation compiled = Compile(ReadFile(saved));
    EXPECT_THAT(compiled.Reports(), testing::IsEmpty());
    EXPECT_EQ(compiled.bytes, Compile(expected).bytes);
}

INSTANTIATE_TEST_SUITE_P(Edits, AttributeCommands, testing::ValuesIn(kEdits),
                         [](const auto& info) { return ReplaceAll(ReplaceAll(info.param.what, " ", "_"), "'", ""); });

TEST(AttributeCommandsOnEveryKind, RecordsSetBackUnchangedChangeNoByte) {
    WriteFile(ScratchPath("p.gif"), "GIF89a");
    const SceneDocument scene(WriteFile(ScratchPath("attributes.zeml"), Unedited()));
    for (const std::string_view name : {"Film", "Boat", "Gull", "Tick", "Cue", "Call"}) {
        Records records(scene, {name});
        ASSERT_EQ(records.SetFirst(*scene), S_OK) << name;
        EXPECT_EQ(scene.Text(), Unedited()) << name;
    }
    Records mixed(scene, {"Boat", "Film", "Tick"});
    ASSERT_EQ(scene->SetObjectAttributes(mixed.First()), S_OK);
    Records images(scene, {"Boat", "Gull"});
    ASSERT_EQ(scene->SetObjectAttributes(images.At<tImageData>(0)), S_OK);
    EXPECT_EQ(scene.Text(), Unedited());
}

TEST(AttributeCommandsOnPercentages, HoldWhatTheDocumentWrites) {
    WriteFile(ScratchPath("p.gif"), "GIF89a");
    const SceneDocument scene(WriteFile(ScratchPath("attributes.zeml"), Unedited()));
    Records records(scene, {"Gull"});
    auto& gull = records.At<tImageData>(0);
    gull.opacity.SetPercent(12.9F);
    gull.width.SetPercent(33.333F);
    gull.trigger.SetPercent(100.4F);
    ASSERT_EQ(scene->SetObjectAttributes(gull), S_OK);
    EXPECT_EQ(scene.Text(), ReplaceAll(Unedited(), R"(width="100.00%" trigger="100%"/>)",
                                       R"(width="33.33%" trigger="100%" opacity = "12%"/>)"));

    const auto held = scene.Read<tImageData>(gull.object);
    EXPECT_EQ(held.opacity.GetPercent(), 12);
    EXPECT_EQ(held.width.GetPercent(), 33.33F);
    EXPECT_EQ(held.trigger.GetPercent(), 100);
    const std::string path = ScratchPath("saved.zeml");
    ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
    const SceneDocument reopened(path);
    const auto read = reopened.Read<tImageData>(reopened->GetObject("Gull"));
    EXPECT_EQ(std::tie(read.opacity, read.width, read.trigger), std::tie(held.opacity, held.width, held.trigger));
}

}  // namespace
