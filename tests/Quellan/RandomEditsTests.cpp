// Seeded runs of every command, undo and redo against a list of snapshots, with a view that sometimes raises.
#include <support/Files.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include <deque>
#include <random>

using namespace test;

namespace {

constexpr DWORD kHistorySize = 6;
constexpr int kSteps = 600;

// Every attribute and every instruction of every object.
std::string Describe(const IZDocScene& scene) {
    std::string text;
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        for (AttributeId id = 0; id < scene.GetObjectDefaultAttributesCount(object); ++id) {
            text += scene.GetAttribute(object, id).GetTText(TextFlag::Decimal) + '|';
        }
        for (auto event = scene.GetObjectFirstEvent(object); event; event = scene.GetObjectNextEvent(object, event)) {
            for (auto line = scene.GetEventFirstAction(event); line; line = scene.GetEventNextAction(line->handle)) {
                text += scene.GetEventName(event) + line->member + line->value.value_or("") + '|';
            }
        }
        text += '\n';
    }
    return text;
}

class RandomEdits : public testing::TestWithParam<unsigned> {
protected:
    LONG Below(std::size_t limit) { return static_cast<LONG>(m_random() % limit); }

    HRESULT Edit() {
        const ObjectHandle object = AnyObject();
        switch (object ? Below(10) : 0) {
            case 0:
            case 1:
                return WithRecord(static_cast<ObjectType>(Below(kObjectTypeCount)),
                                  [&](auto& data) { return Add(data); });
            case 2: return Remove(object);
            case 3:
            case 4: return ChangeEvents(object);
            case 5: return RaiseVersion();
            default: return WithRecord(scene->GetObjectType(object), [&](auto& data) { return Set(object, data); });
        }
    }

    const SceneDocument scene;

private:
    ObjectHandle AnyObject() {
        ObjectHandle object = scene->GetFirstObject();
        for (LONG skip = object ? Below(scene->GetObjectCount()) : 0; skip > 0; --skip) {
            object = scene->GetNextObject(object);
        }
        return object;
    }

    // Few values, so that they often come back to the default or stay unset.
    CVariant Maybe(const CVariant& value) { return Below(2) ? value : CVariant(); }
    CVariant Number() { return Maybe(CVariant::Long(Below(3))); }
    CVariant Percent() { return Maybe(CVariant::Percent(static_cast<float>(50 * Below(3)))); }
    CVariant Truth() { return Maybe(CVariant::Bool(Below(2))); }
    CVariant File() { return Maybe(CVariant::String(Below(2) ? "a&b.png" : "")); }

    void Fill(tImageData& data) {
        for (CVariant* value : {&data.x, &data.y, &data.zIndex}) *value = Number();
        for (CVariant* value : {&data.trigger, &data.opacity, &data.width, &data.height}) *value = Percent();
        for (CVariant* value : {&data.src, &data.rolloverSrc}) *value = File();
        data.visible = Truth();
        data.cursor = Maybe(CVariant::Handle(Below(2) ? "hand" : "arrow"));
    }
    void Fill(tBackgroundData& data) {
        for (CVariant* value : {&data.color, &data.x, &data.y, &data.width, &data.height, &data.mode}) {
            *value = Number();
        }
        data.src = File();
        data.volume = Percent();
        data.autostart = Truth();
    }
    void Fill(tTimerData& data) {
        data.period = Number();
        data.repeat = Maybe(CVariant::InfiniteLong(Below(2) ? 1 : CVariant::kInfinite));
        data.autostart = Truth();
    }
    void Fill(tBrowserEventData& data) { data.event = Number(); }
    void Fill(tBackgroundEventData&) {}

    // Hands `use` a filled record of the type, with a change to some image chained behind it.
    template <class Use>
    HRESULT WithRecord(ObjectType type, Use use) {
        tImageData chained;
        chained.object = AnyObject();
        Fill(chained);
        const auto fillAndUse = [&](auto data) {
            data.name.SetTSTR("N" + std::to_string(++m_serial));
            Fill(data);
            if (chained.object && scene->GetObjectType(chained.object) == ObjectType::Image) data.next = &chained;
            return use(data);
        };
        switch (type) {
            case ObjectType::Image: return fillAndUse(tImageData());
            case ObjectType::Timer: return fillAndUse(tTimerData());
            case ObjectType::BackgroundEvent: return fillAndUse(tBackgroundEventData());
            case ObjectType::BrowserEvent: return fillAndUse(tBrowserEventData());
            default: return fillAndUse(tBackgroundData());
        }
    }

    template <class Data>
    HRESULT Add(Data& data) {
        return scene->AddSceneObject(data, nullptr);
    }

    template <class Data>
    HRESULT Set(ObjectHandle object, Data& data) {
        data.object = object;
        return Below(3) ? scene->SetObjectAttributes(data)
                        : scene->SetObjectAttributes(static_cast<tCmdObjData&>(data));
    }

    HRESULT Remove(ObjectHandle object) {
        tCmdObjData second{AnyObject()};
        return scene->RemoveObject({.object = object, .next = Below(3) ? nullptr : &second}, nullptr);
    }

    HRESULT ChangeEvents(ObjectHandle object) {
        const auto sleep = [&](EventChange kind, const char* event) {
            return tObjectEventExport{.kind = kind,
                                      .object = object,
                                      .eventName = event,
                                      .action = "Sleep",
                                      .parameter = std::to_string(Below(2))};
        };
        const char* event = Below(2) ? "OnLoad" : "OnUnload";
        std::vector changes = {sleep(EventChange::Add, event), sleep(static_cast<EventChange>(1 + Below(3)), event)};
        changes.back().modified = std::make_shared<tObjectEventExport>(sleep(EventChange::None, event));
        return scene->ProcessEventsForObject(changes);
    }

    HRESULT RaiseVersion() {
        m_version += 0.1F;
        return scene->CheckAndModifyZEMLVersion(m_version) ? S_OK : E_FAIL;
    }

    std::mt19937 m_random{GetParam()};
    int m_serial = 0;
    float m_version = 1.2F;
};

TEST_P(RandomEdits, SceneAndHistoryNeverDisagree) {
    ASSERT_EQ(scene->GetHistory()->SetMaxSize(kHistorySize), S_OK);
    RecordingView::Of(*scene)->onUpdate = [&](Hint hint, const void*) {
        if (hint != Hint::ModifiedChanged && Below(30) == 0) WmxThrow(E_ABORT);
    };
    const auto snapshot = [&] { return scene.Text() + Describe(*scene); };
    std::deque snapshots = {snapshot()};
    std::size_t position = 0;

    for (int step = 0; step < kSteps; ++step) {
        const LONG choice = Below(10);
        if (choice < 3) {
            if (scene->CanUndo() && scene->Undo() == S_OK) --position;
        } else if (choice < 5) {
            if (scene->CanRedo() && scene->Redo() == S_OK) ++position;
        } else if (Edit() == S_OK) {
            snapshots.resize(position + 1);
            snapshots.push_back(snapshot());
            if (snapshots.size() > kHistorySize + 1) snapshots.pop_front();
            position = snapshots.size() - 1;
        }
        ASSERT_EQ(snapshot(), snapshots[position]) << "step " << step;
        ASSERT_EQ(scene->GetHistory()->GetSize(), snapshots.size());
        ASSERT_EQ(scene->CanUndo(), position > 0);

        if (step % 20 != 0) continue;
        ASSERT_EQ(scene->Serialize(ScratchPath("run.zeml")), S_OK);
        ASSERT_EQ(Describe(*SceneDocument(ScratchPath("run.zeml"))), Describe(*scene)) << scene.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Range(1U, 7U));

}  // namespace
