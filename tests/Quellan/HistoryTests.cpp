#include <Mordane/IErrorReport.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

using namespace test;

namespace {

// Notes in a log what is done to it: "u1" undone, "r1" redone, "~1" deleted.
class LoggingCommand final : public ICommand {
public:
    LoggingCommand(std::string& log, int number) : m_log(log), m_number(number) {}
    ~LoggingCommand() override { Note('~'); }

    HRESULT Execute(IEditorScene&, const CommandArgument&, IViewSubscribtion*, IView*) override { return S_OK; }
    void Undo() override { Note('u'); }
    void Redo() override { Note('r'); }

private:
    void Note(char what) { m_log += what + std::to_string(m_number); }

    std::string& m_log;
    const int m_number;
};

class History : public testing::Test {
protected:
    void Start(DWORD maxSize, int commands) {
        history->Create(maxSize, Command(), Query<IViewSubscribtion>(&*host).Get());
        while (commands-- > 0) history->AddCommand(Command());
        log.clear();
        view->TakeHints();
    }

    std::unique_ptr<ICommand> Command() { return std::make_unique<LoggingCommand>(log, m_next++); }

    void UndoAll() {
        while (history->CanUndo()) Check(history->Undo());
    }

    std::string log;
    const SceneDocument host;
    const TComPtr<RecordingView> view = RecordingView::Of(*host);
    TComPtr<IHistory> history = CreateComponent<IHistory>(CLSID_CHistory);

private:
    int m_next = 0;
};

TEST_F(History, HoldsOneCommandMoreThanItCanUndo) {
    Start(3, 5);
    EXPECT_EQ(history->GetSize(), 4U);
    UndoAll();
    EXPECT_EQ(log, "u5u4u3");
    EXPECT_TRUE(history->IsModified()) << "the saved state was trimmed";
}

TEST_F(History, TrimsNothingAtTheLargestSize) {
    Start(0xFFFFFFFF, 3);
    EXPECT_EQ(history->GetSize(), 4U);
}

TEST_F(History, ReportsTheModifiedStateEvenWhenNothingHappens) {
    Start(10, 0);
    history->Undo();
    history->AddCommand(Command());
    history->Redo();
    EXPECT_EQ(view->TakeHints(), "22(false) 22(true) 22(true)");

    history->SetSaved();
    history->AddCommand(Command());
    history->Undo();
    EXPECT_EQ(view->TakeHints(), "22(false) 22(true) 22(false)");
    EXPECT_FALSE(history->IsModified());
}

TEST_F(History, FollowsTheSavedStateThroughTrimming) {
    Start(2, 2);
    history->SetSaved();
    history->AddCommand(Command());
    history->AddCommand(Command());
    UndoAll();
    EXPECT_FALSE(history->IsModified());
}

TEST_F(History, StaysModifiedOnceTheSavedCommandIsDropped) {
    Start(10, 3);
    history->SetSaved();
    history->Undo();
    history->Undo();
    history->AddCommand(Command());
    history->AddCommand(Command());
    EXPECT_EQ(log, "u3u2~3~2");
    for (; history->CanUndo(); history->Undo()) EXPECT_TRUE(history->IsModified());
    history->SetSaved();
    EXPECT_FALSE(history->IsModified());
}

TEST_F(History, ShrinksNoFurtherThanTheCurrentCommand) {
    Start(10, 4);
    for (int i = 0; i < 3; ++i) history->Undo();
    EXPECT_EQ(history->SetMaxSize(0), MakeResult(0x80070057));
    EXPECT_EQ(history->GetMaxSize(), 10U);
    EXPECT_EQ(history->SetMaxSize(1), S_OK);
    history->Redo();
    EXPECT_EQ(log, "u4u3u2~0r2");
}

TEST_F(History, EmptyKeepsOnlyTheCurrentCommand) {
    Start(10, 3);
    history->Undo();
    history->SetSaved();
    view->TakeHints();
    history->Empty();
    EXPECT_EQ(log, "u3~3~0~1");
    EXPECT_FALSE(history->CanUndo() || history->CanRedo() || history->IsModified());
    EXPECT_EQ(view->TakeHints(), "");
}

// Follow-ups 3 and 4 are made on step 2 in two places, and 5 on 3 once 2 is back in the first.
TEST_F(History, AStepComesBackWithTheFollowUpsThatItHadInThePresentPlace) {
    Start(10, 0);
    history->SetPlace("a");
    history->AddCommand(Command());  // 1
    history->AddCommand(Command());  // 2
    log.clear();
    history->AddFollowUp(Command());  // 3, on 2 in a
    history->SetPlace("b");
    history->AddFollowUp(Command());  // 4, on 3 in b
    EXPECT_TRUE(history->CanUndo() && !history->CanRedo());
    history->Undo();
    history->Redo();
    EXPECT_EQ(log, "u4u3u2r2r3r4") << "as shown in b";
    history->Undo();
    history->SetPlace("a");
    log.clear();
    history->Redo();
    EXPECT_EQ(log, "r2r3") << "as shown in a";
    history->AddFollowUp(Command());  // 5, on 3 in a
    history->Undo();
    history->SetPlace("b");
    history->Redo();
    history->Undo();
    history->SetPlace("a");
    history->Redo();
    EXPECT_EQ(log, "r2r3u5u3u2r2r3r4u4u3u2r2r3r5");

    history->SetPlace("c");
    log.clear();
    history->Undo();
    history->Redo();
    EXPECT_EQ(log, "u5u3u2r2r3r5") << "as shown last, in a and then in c";
    log.clear();
    history.Reset();
    EXPECT_EQ(log, "~5~4~3~2~1~0");
}

// The next step was made on the follow-ups of the step before it then, and each redo goes back to them first.
TEST_F(History, ARedoStartsFromTheStateThatTheStepWasMadeOn) {
    Start(10, 1);
    history->SetPlace("a");
    history->AddFollowUp(Command());  // 2, on 1
    history->AddCommand(Command());   // 3, on 2
    history->Undo();
    history->SetPlace("b");
    history->AddFollowUp(Command());  // 4, on 2 in b
    history->Undo();
    history->SetPlace("b");
    history->Redo();
    log.clear();
    history->Redo();
    EXPECT_EQ(log, "u4r3");
    history->Undo();
    EXPECT_EQ(log, "u4r3u3r4") << "1 as shown in b";
}

// The file holds the follow-ups that were made before it was written, and no others.
TEST_F(History, AStateIsSavedWithTheFollowUpsInIt) {
    Start(10, 2);
    history->AddFollowUp(Command());
    history->SetSaved();
    history->Undo();
    EXPECT_TRUE(history->IsModified());
    history->Redo();
    EXPECT_FALSE(history->IsModified()) << "the follow-up came back";
    history->AddCommand(Command());
    EXPECT_TRUE(history->IsModified());
    history->Undo();
    EXPECT_FALSE(history->IsModified()) << "the step was made on the saved state";

    history->SetPlace("b");
    history->AddFollowUp(Command());
    EXPECT_TRUE(history->IsModified());
    history->Undo();
    history->SetPlace("b");
    history->Redo();
    EXPECT_TRUE(history->IsModified()) << "as shown in b";
    history->Undo();
    history->SetPlace("");
    history->Redo();
    EXPECT_FALSE(history->IsModified()) << "as shown where it was saved";
}

TEST_F(History, EachStepKnowsThePlacesWhereItWasShownAsItIs) {
    using Places = std::vector<std::string>;
    Start(10, 0);
    history->SetPlace("a");
    history->AddCommand(Command());  // 1
    history->AddCommand(Command());  // 2
    history->SetPlace("b");
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"b", "a"}));
    history->Undo();
    EXPECT_EQ(history->PlacesOfPresent(), Places{"a"}) << "1 was shown in a when it was made, and not yet in b";
    history->SetPlace("b");
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"b", "a"}));
    history->AddFollowUp(Command());
    EXPECT_EQ(history->PlacesOfPresent(), Places{"b"});
    history->SetPlace("c");
    history->Redo();
    history->Undo();
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"c", "b"}));
    history->Undo();
    EXPECT_EQ(history->PlacesOfPresent(), Places{"a"}) << "0 was never shown in c";
}

// Reloading replaced the objects that the follow-ups speak of.
TEST_F(History, EmptyDropsTheFollowUpsOfTheStepThatStays) {
    Start(10, 1);
    history->AddFollowUp(Command());  // 2
    history->SetSaved();
    history->Empty();
    EXPECT_EQ(log, "~0~2");
    EXPECT_FALSE(history->IsModified());
    history->Undo();
    history->Redo();
    EXPECT_EQ(log, "~0~2");
}

TEST_F(History, AViewThatCannotFollowAMoveIsShownToTheUser) {
    const TComPtr<RecordingView> newer = RecordingView::Of(*host);
    Start(10, 0);
    const auto errors = CreateComponent<IErrorReport>(CLSID_ErrorReport);
    errors->Empty();
    ShownMessages shown;
    const std::function<void()> moves[] = {
        [&] { history->AddCommand(Command()); },
        [&] { EXPECT_EQ(history->Undo(), S_OK); },
        [&] { EXPECT_EQ(history->Redo(), S_OK); },
        [&] { history->SetSaved(); },
    };
    for (const auto& move : moves) {
        newer->failAt = 1;
        move();
        EXPECT_EQ(shown.Take().size(), 1U);
        EXPECT_EQ(view->TakeHints(), newer->TakeHints()) << "the older view heard it too";
    }
    EXPECT_EQ(log, "u1r1");
    EXPECT_FALSE(history->IsModified());
    history.Reset();
    EXPECT_EQ(log, "u1r1~1~0");
    std::string report;
    Check(errors->ReportXML(&report, std::nullopt));
    EXPECT_NE(report.find("\"Audience\""), std::string::npos) << report;
}

TEST(CmdFactory, KnowsTheIdsFromOneToFifteen) {
    const auto factory = CreateComponent<ICmdFactory>(CLSID_CCmdFactory);
    std::unique_ptr<ICommand> command;
    for (DWORD id = 0; id <= 16; ++id) {
        EXPECT_EQ(factory->CreateCommand(CommandId{id}, command), S_OK);
        EXPECT_EQ(command != nullptr, id >= 1 && id <= 15) << id;
    }
}

}  // namespace
