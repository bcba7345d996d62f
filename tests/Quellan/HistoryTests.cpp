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

TEST_F(History, AFollowUpIsTakenBackBeforeEachMoveUntilACommandIsMadeOnIt) {
    Start(10, 2);
    history->SetSaved();
    view->TakeHints();
    history->AddFollowUp(Command());  // 3, on 2
    EXPECT_TRUE(history->CanUndo() && !history->CanRedo());
    EXPECT_TRUE(history->IsModified()) << "the file does not hold it";
    EXPECT_EQ(view->TakeHints(), "22(true)");
    history->Undo();
    history->AddFollowUp(Command());  // 4, on 1
    history->Redo();
    EXPECT_FALSE(history->IsModified());
    history->Undo();
    EXPECT_EQ(log, "u3~3u2u4~4r2u2") << "a follow-up that is taken back goes";

    log.clear();
    history->AddFollowUp(Command());  // 5, on 1, and part of it from 6 on
    history->AddCommand(Command());
    EXPECT_EQ(log, "~2");
    history->Undo();
    history->Undo();
    history->AddFollowUp(Command());  // 7, on 0, which is never undone
    EXPECT_FALSE(history->CanUndo());
    history->Undo();
    history->Redo();
    history->Redo();
    EXPECT_EQ(log, "~2u6u5u1u7~7r1r5r6");

    log.clear();
    history.Reset();
    EXPECT_EQ(log, "~6~5~1~0");
}

// The file holds the follow-ups that were made before it was written, and no others.
TEST_F(History, AStepIsSavedWithTheFollowUpsOnItThen) {
    Start(10, 2);
    history->AddFollowUp(Command());
    history->SetSaved();
    history->Undo();
    history->Redo();
    EXPECT_TRUE(history->IsModified()) << "the follow-up was taken back";
    history->AddFollowUp(Command());
    EXPECT_FALSE(history->IsModified());
    history->AddCommand(Command());
    history->Undo();
    EXPECT_FALSE(history->IsModified()) << "the follow-up is part of the saved step";

    history->SetSaved();
    history->AddFollowUp(Command());
    history->AddCommand(Command());
    history->Undo();
    EXPECT_TRUE(history->IsModified()) << "the saved state went with the follow-up";
    history->Undo();
    history->Redo();
    EXPECT_TRUE(history->IsModified());
}

TEST_F(History, EachStepKnowsThePlacesWhereItWasThePresentOneSinceItWasMade) {
    using Places = std::vector<std::string>;
    Start(10, 0);
    history->SetPlace("a");
    history->AddCommand(Command());  // 1
    history->AddCommand(Command());  // 2
    history->SetPlace("b");
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"b", "a"}));
    history->Undo();
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"b", "a"})) << "1 was shown in a when it was made";
    history->Undo();
    history->SetPlace("c");
    history->Redo();
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"c", "b", "a"}));
    history->SetPlace("a");
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"a", "c", "b"}));
    history->Redo();
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"a", "b"})) << "2 was never shown in c";

    history->AddFollowUp(Command());
    history->Undo();
    history->Redo();
    EXPECT_EQ(history->PlacesOfPresent(), (Places{"a", "b"})) << "the follow-up was taken back";
    history->AddFollowUp(Command());
    history->AddCommand(Command());
    EXPECT_EQ(history->PlacesOfPresent(), Places{"a"});
    history->Undo();
    EXPECT_EQ(history->PlacesOfPresent(), Places{"a"}) << "2 with its follow-up was only shown in a";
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
