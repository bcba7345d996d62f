#include <Mordane/IErrorReport.h>
#include <support/Files.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

using namespace test;

namespace {

class Commands : public testing::Test {
protected:
    template <class Data>
    Data Add(std::string_view name) {
        const ObjectHandle object = scene.Add<Data>(name);
        view->TakeHints();
        return scene.Read<Data>(object);
    }

    bool Holds(std::string_view text) const { return scene.Text().find(text) != std::string::npos; }

    // Runs an edit, undoes and redoes it, and checks the hints before the closing 22.
    void ExpectEdit(const std::function<HRESULT()>& edit, const std::string& hints, const std::string& undoHints) {
        const auto withState = [](const std::string& before) {
            return before + (before.empty() ? "" : " ") + "22(true)";
        };
        const std::string before = scene.Text();
        ASSERT_EQ(edit(), S_OK);
        const std::string after = scene.Text();
        EXPECT_EQ(view->TakeHints(), withState(hints));
        ASSERT_EQ(scene->Undo(), S_OK);
        EXPECT_EQ(scene.Text(), before);
        EXPECT_EQ(view->TakeHints(), withState(undoHints));
        ASSERT_EQ(scene->Redo(), S_OK);
        EXPECT_EQ(scene.Text(), after);
        EXPECT_EQ(view->TakeHints(), withState(hints));
    }

    template <class Data>
    void ExpectSet(const Data& data, const std::string& hints) {
        ExpectEdit([&] { return scene->SetObjectAttributes(data); }, hints, hints);
    }

    void ExpectRefused(const std::function<HRESULT()>& edit, HRESULT code) {
        const auto state = [&] {
            return std::tuple(scene.Text(), scene->GetHistory()->GetSize(), scene->CanUndo(), scene->CanRedo());
        };
        const auto before = state();
        EXPECT_EQ(edit(), code);
        EXPECT_EQ(state(), before);
    }

    const SceneDocument scene;
    const TComPtr<RecordingView> view = RecordingView::Of(*scene);
};

tObjectEventExport Call(EventChange kind, ObjectHandle object, const char* action, const char* parameter) {
    return {.kind = kind, .object = object, .eventName = "OnClick", .action = action, .parameter = parameter};
}

TEST_F(Commands, AddTellsEveryViewButTheSender) {
    const auto sender = RecordingView::Of(*scene);
    const std::string empty = scene.Text();
    tImageData image;
    image.name.SetTSTR("A");
    image.src.SetTSTR("a.png");
    image.x.SetLong(10);
    view->failAt = 1;
    ExpectRefused([&] { return scene->AddSceneObject(image, sender.Get()); }, RecordingView::kFailure);
    EXPECT_EQ(view->TakeHints(), "1 2");
    EXPECT_EQ(sender->TakeHints(), "2") << "the sender knew of the object";
    view->onUpdate = [&](Hint hint, const void* data) {
        if (hint == Hint::ModifiedChanged) return;
        EXPECT_EQ(HintObject(data), image.object);
    };

    ASSERT_EQ(scene->AddSceneObject(image, sender.Get()), S_OK);
    const std::string added = scene.Text();
    EXPECT_TRUE(Holds(R"(<IMG name = "A" src = "a.png" x = "10">)")) << added;
    EXPECT_EQ(view->TakeHints(), "1 22(true)");
    EXPECT_EQ(sender->TakeHints(), "22(true)");

    ASSERT_EQ(scene->Undo(), S_OK);
    EXPECT_EQ(scene.Text(), empty);
    ASSERT_EQ(scene->Redo(), S_OK);
    EXPECT_EQ(scene.Text(), added);
    for (const auto& told : {view, sender}) EXPECT_EQ(told->TakeHints(), "2 22(false) 1 22(true)");
}

TEST_F(Commands, AddWritesTheRequiredAttributesOfAnEmptyRecord) {
    tTimerData timer;
    tBackgroundData background;
    ASSERT_EQ(scene->AddSceneObject(timer, nullptr), S_OK);
    ASSERT_EQ(scene->AddSceneObject(background, nullptr), S_OK);
    EXPECT_TRUE(Holds(R"(<TIMER name = "Timer" period = "0">)"));
    EXPECT_TRUE(Holds(R"(<BACKGROUND name = "Background" src = "">)"));

    tBackgroundData second;
    ExpectRefused([&] { return scene->AddSceneObject(second, nullptr); }, MakeResult(0xCD010207));
    EXPECT_FALSE(second.object);
}

TEST_F(Commands, AddImageAlsoSetsTheImagesChainedBehindIt) {
    auto first = Add<tImageData>("P"), second = Add<tImageData>("Q");
    auto timer = Add<tTimerData>("T");
    first.zIndex.SetLong(1);
    timer.period.SetLong(5);
    second.x.SetLong(2);
    tImageData image;
    image.next = &first;
    first.next = &timer;
    timer.next = &second;
    const auto add = [&] { return scene->AddSceneObject(image, nullptr); };
    view->failAt = 3;
    ExpectRefused(add, RecordingView::kFailure);
    EXPECT_EQ(view->TakeHints(), "1 7 5 2 5 7") << "rolled back as it is undone";
    ExpectEdit(add, "1 7 5", "2 5 7");
    EXPECT_TRUE(Holds(R"(period = "0")"));
}

TEST_F(Commands, ZOrderAndTriggerUnwindTogether) {
    auto image = Add<tImageData>("A");
    image.zIndex.SetLong(5);
    image.trigger.SetPercent(50);
    ExpectSet(image, "7");
    EXPECT_TRUE(Holds(R"(zindex = "5" trigger = "50%">)"));
}

TEST_F(Commands, HintsComeInTheirOwnOrder) {
    auto image = Add<tImageData>("A");
    ExpectSet(image, "");
    image.name.SetTSTR("B");
    image.x.SetLong(1);
    image.width.SetPercent(50);
    image.opacity.SetPercent(40);
    ExpectSet(image, "4 5 9 8");
    image.cursor.SetTHandle("hand");
    image.zIndex.SetLong(2);
    image.rolloverSrc.SetTSTR("b.png");
    image.src.SetTSTR("a.png");
    image.height.SetPercent(20);
    image.visible.SetBool(false);
    image.y.SetLong(3);
    ExpectSet(image, "5 14 9 6 12 7 15");

    auto background = Add<tBackgroundData>("Back");
    background.name.SetTSTR("Movie");
    background.src.SetTSTR("a.avi");
    background.autostart.SetBool(false);
    LONG value = 0;
    for (CVariant* field :
         {&background.color, &background.x, &background.y, &background.width, &background.height, &background.mode}) {
        field->SetLong(++value);
    }
    ExpectSet(background, "4 6 11 5 9 27 28");
    EXPECT_TRUE(Holds(R"(color = "1" width = "4" height = "5" x = "2" y = "3" mode = "6">)")) << scene.Text();

    auto timer = Add<tTimerData>("T");
    timer.name.SetTSTR("U");
    timer.repeat.SetInfiniteLong(CVariant::kInfinite);
    ExpectSet(timer, "4 13");

    auto browserEvent = Add<tBrowserEventData>("E");
    browserEvent.event.SetLong(9);
    ExpectSet(browserEvent, "13");

    auto backgroundEvent = Add<tBackgroundEventData>("F");
    backgroundEvent.name.SetTSTR("G");
    ExpectSet(backgroundEvent, "4");
}

TEST_F(Commands, UnsetValuesStayAndHintsCarryWhatIsInForce) {
    auto image = Add<tImageData>("A");
    image.y.SetLong(20);
    ASSERT_EQ(scene->SetObjectAttributes(image), S_OK);

    std::vector<std::pair<LONG, LONG>> positions;
    view->onUpdate = [&](Hint hint, const void* data) {
        if (hint != Hint::PositionChanged) return;
        const auto& moved = HintRecord<tHintPosChanged>(data);
        EXPECT_EQ(moved.object, image.object);
        positions.emplace_back(moved.x.GetLong(), moved.y.GetLong());
    };
    tImageData onlyX;
    onlyX.object = image.object;
    onlyX.x.SetLong(10);
    ASSERT_EQ(scene->SetObjectAttributes(onlyX), S_OK);
    ASSERT_EQ(scene->Undo(), S_OK);
    EXPECT_EQ(positions, (decltype(positions){{10, 20}, {0, 20}}));
}

TEST_F(Commands, ChainsSkipTheKindsThatTheyDoNotSet) {
    auto image = Add<tImageData>("A");
    auto timer = Add<tTimerData>("T");
    auto background = Add<tBackgroundData>("Back");
    image.next = &timer;
    timer.next = &background;
    image.x.SetLong(1);
    timer.period.SetLong(2);
    background.color.SetLong(3);
    ExpectSet(image, "5");
    image.x.SetLong(4);
    ExpectEdit([&] { return scene->SetObjectAttributes(static_cast<const tCmdObjData&>(image)); }, "5 27", "27 5");
    EXPECT_TRUE(Holds(R"(period = "0")"));

    scene->GetObjectAttributes(image);
    EXPECT_EQ(image.next, nullptr);
}

TEST_F(Commands, ReadingBackKeepsWhatTheObjectCannotGive) {
    const auto image = Add<tImageData>("A");
    const auto timer = Add<tTimerData>("T");
    tTimerData asTimer;
    asTimer.object = image.object;
    scene->GetObjectAttributes(asTimer);
    EXPECT_EQ(asTimer.name, image.name);
    EXPECT_EQ(asTimer.period, image.src);
    EXPECT_EQ(asTimer.autostart, image.rolloverSrc);

    tBackgroundData asBackground;
    asBackground.object = timer.object;
    asBackground.mode.SetLong(7);
    asBackground.next = &asBackground;
    scene->GetObjectAttributes(asBackground);
    EXPECT_EQ(asBackground.volume, timer.repeat);
    EXPECT_EQ(asBackground.mode.GetLong(), 7);
    EXPECT_EQ(asBackground.next, nullptr);

    tImageData none;
    none.x.SetLong(3);
    scene->GetObjectAttributes(none);
    EXPECT_EQ(none.x.GetLong(), 3);
    EXPECT_FALSE(none.name.IsSet());
}

TEST_F(Commands, ARefusedValueUndoesTheWholeChain) {
    auto first = Add<tImageData>("P"), second = Add<tImageData>("Q");
    first.next = &second;
    first.zIndex.SetLong(1);
    second.x.SetLong(2);
    second.opacity.SetTSTR("not a percentage");
    ExpectRefused([&] { return scene->SetObjectAttributes(first); }, E_INVALIDARG);
    EXPECT_EQ(view->TakeHints(), "7 7");

    second.object = {};
    ExpectRefused([&] { return scene->AddSceneObject(second, nullptr); }, E_INVALIDARG);
    EXPECT_FALSE(second.object);

    tBackgroundEventData misfit;
    misfit.object = first.object;
    ExpectRefused([&] { return scene->SetObjectAttributes(misfit); }, E_INVALIDARG);
    EXPECT_EQ(view->TakeHints(), "");
}

TEST_F(Commands, RemovesAChainInOrderOrNotAtAll) {
    tCmdObjData r{Add<tImageData>("R").object};
    tCmdObjData q{Add<tTimerData>("Q").object, ObjectType::Timer, &r};
    const tCmdObjData p{Add<tImageData>("P").object, ObjectType::Image, &q};
    std::string names;
    view->onUpdate = [&](Hint hint, const void* data) {
        if (hint != Hint::ModifiedChanged) names += scene->GetAttribute(HintObject(data), kNameAttribute).GetTSTR();
    };

    view->failAt = 2;
    ExpectRefused([&] { return scene->RemoveObject(p, nullptr); }, RecordingView::kFailure);
    EXPECT_EQ(view->TakeHints(), "2 2 1 1");
    EXPECT_EQ(std::exchange(names, {}), "PQQP");
    EXPECT_EQ(scene->GetObjectCount(), 3U);

    ExpectEdit([&] { return scene->RemoveObject(p, nullptr); }, "2 2 2", "1 1 1");
    EXPECT_EQ(names, "PQRRQPPQR");
}

TEST_F(Commands, ChangesEventsAsOneStep) {
    const ObjectHandle image = Add<tImageData>("A").object;
    view->onUpdate = [&](Hint hint, const void* data) {
        if (hint != Hint::EventsChanged) return;
        EXPECT_EQ(HintRecord<ObjectHandle>(data), image);
    };
    std::vector changes = {Call(EventChange::Add, image, "Sleep", "1"), Call(EventChange::Add, image, "Nothing", "2"),
                           Call(EventChange::Modify, image, "Sleep", "1"),
                           Call(EventChange::None, image, "Sleep", "2")};
    changes[2].modified = std::make_shared<tObjectEventExport>(Call(EventChange::None, image, "Sleep", "3"));
    const auto process = [&] { return scene->ProcessEventsForObject(changes); };

    ExpectRefused(process, E_INVALIDARG);
    ExpectRefused([&] { return scene->ProcessEventsForObject({}); }, E_INVALIDARG);
    changes[3].kind = EventChange::Remove;
    ExpectRefused(process, MakeResult(0xCD060200));
    changes[1].action = "Sleep";
    ExpectEdit(process, "10", "10");
    EXPECT_TRUE(Holds("\"OnClick\">\r\n\t\t\tSystem.Sleep(3);\r\n\t\t</SCRIPT>")) << scene.Text();
}

TEST_F(Commands, OnlyAHigherVersionEntersTheHistory) {
    EXPECT_FALSE(scene->CheckAndModifyZEMLVersion(1.2F));
    EXPECT_FALSE(scene->CanUndo());
    EXPECT_TRUE(scene->CheckAndModifyZEMLVersion(1.3F));
    EXPECT_TRUE(Holds(R"(version = "1.3")"));
    ASSERT_EQ(scene->Undo(), S_OK);
    EXPECT_TRUE(Holds(R"(version = "1.2")"));
    EXPECT_EQ(view->TakeHints(), "22(true) 22(false)");
}

TEST_F(Commands, AViewThatRaisesAtAnyHintLeavesSceneAndHistoryAsTheyWere) {
    auto image = Add<tImageData>("A"), other = Add<tImageData>("B");
    auto timer = Add<tTimerData>("T");
    image.x.SetLong(1);
    image.zIndex.SetLong(1);
    image.next = &other;
    other.opacity.SetPercent(10);
    timer.name.SetTSTR("U");
    timer.period.SetLong(1);
    tImageData newImage;
    auto lowered = other;
    lowered.zIndex.SetLong(-1);
    newImage.next = &lowered;
    tBrowserEventData newEvent;
    const tObjectEventExport changes[] = {Call(EventChange::Add, image.object, "Sleep", "1"),
                                          Call(EventChange::Add, image.object, "Sleep", "2")};
    const std::pair<std::function<HRESULT()>, int> editsAndHints[] = {
        {[&] { return scene->SetObjectAttributes(image); }, 3},
        {[&] { return scene->SetObjectAttributes(timer); }, 2},
        {[&] { return scene->AddSceneObject(newImage, nullptr); }, 2},
        {[&] { return scene->AddSceneObject(newEvent, nullptr); }, 1},
        {[&] { return scene->ProcessEventsForObject(changes); }, 1},
        {[&] { return scene->RemoveObject(image, nullptr); }, 2},
    };

    for (const auto& [edit, hints] : editsAndHints) {
        std::vector texts = {scene.Text()};
        const std::function<HRESULT()> steps[] = {edit, [&] { return scene->Undo(); }, [&] { return scene->Redo(); }};
        for (const auto& step : steps) {
            for (int failing = 1; failing <= hints; ++failing) {
                view->failAt = failing;
                ExpectRefused(step, RecordingView::kFailure);
            }
            ASSERT_EQ(step(), S_OK);
            texts.push_back(scene.Text());
        }
        EXPECT_NE(texts[0], texts[1]);
        EXPECT_EQ(texts[2], texts[0]);
        EXPECT_EQ(texts[3], texts[1]);
    }
}

TEST_F(Commands, AViewCannotChangeTheDocumentThatIsTellingIt) {
    auto image = Add<tImageData>("A");
    auto nested = image;
    image.x.SetLong(1);
    nested.y.SetLong(2);
    const std::string path = ScratchPath("scene.zeml");
    view->onUpdate = [&](auto...) {
        EXPECT_EQ(scene->Serialize(path), S_OK);
        for (const HRESULT result : {scene->SetObjectAttributes(nested), scene->Undo(), scene->Redo(),
                                     scene->DeleteContents(), scene->CreateSceneFromFile(path),
                                     scene.Document().OnOpenDocument(path), scene.Document().OnSaveDocument(path)}) {
            EXPECT_EQ(result, E_UNEXPECTED);
        }
    };
    ExpectSet(image, "5");
}

TEST_F(Commands, FailuresAreLoggedWhereTheyHappen) {
    auto image = Add<tImageData>("A");
    tTimerData timer;
    tImageData newImage;
    image.x.SetLong(1);
    const tObjectEventExport unknown[] = {Call(EventChange::Add, image.object, "Nothing", "1")};
    const std::tuple<std::function<HRESULT()>, std::string, std::string> cases[] = {
        {[&] { return scene->AddSceneObject(newImage, nullptr); }, "CmdAddImage", "53"},
        {[&] { return scene->AddSceneObject(timer, nullptr); }, "CmdAddTimer", "38"},
        {[&] { return scene->SetObjectAttributes(image); }, "CmdSetImageAttributes", "47"},
        {[&] { return scene->SetObjectAttributes(static_cast<tCmdObjData&>(image)); }, "CmdSetObjectAttributes", "47"},
        {[&] { return scene->RemoveObject(image, nullptr); }, "CmdRemoveSceneObject", "48"},
        {[&] { return scene->Undo(); }, "History", "149"},
        {[&] { return scene->ProcessEventsForObject(unknown); }, "CmdProcessEventForObject", "76"},
    };
    const auto log = CreateComponent<IErrorReport>(CLSID_ErrorReport);
    for (const auto& [edit, source, line] : cases) {
        log->Empty();
        view->failAt = 1;
        EXPECT_TRUE(Failed(edit()));
        std::string report;
        Check(log->ReportXML(&report, std::nullopt));
        EXPECT_NE(report.find('"' + source + '"'), std::string::npos) << report;
        EXPECT_NE(report.find('"' + line + '"'), std::string::npos) << report;
    }
}

}  // namespace
