#include <gmock/gmock.h>

#include "Support.h"
#include "URLBuffer.h"
#include "tools/Exception.h"
#include "tools/RegKey.h"

namespace Tools {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongEnough = 60s;

struct cJob final : cThread {
    std::int32_t Run() override {
        ++runs;
        while (Checkpoint() && !fails) std::this_thread::yield();
        if (fails) throw std::bad_alloc();
        return 7;
    }

    std::atomic<int> runs = 0;
    std::atomic<bool> fails = false;
};

TEST(Objects, AnswerOnlyTheirInterfacesAndEvents) {
    const auto list = MakeObject<cArrayList>();
    EXPECT_EQ(&Cast<IObjectEx>(*list), list.Get());
    EXPECT_EQ(TryCast<IEnumerable>(*list), list.Get());
    EXPECT_EQ(MessageOf([&] { Cast<IProgress>(*list); }),
              "Invalid cast Exception : component cArrayList does not expose interface of iid "
              "{4961D449-3F4A-4FB4-9ABD-FB7822D7A70D}");
    EXPECT_THAT(MessageOf([&] { list->GetEvent(IProgress::kInfo.id); }), testing::HasSubstr("does not expose event"));
    EXPECT_EQ(MessageOf([&] { MakeObject<cEvent>(IProgress::kInfo.id)->Connect(*list); }),
              "Cannot connect to event, object does not expose matching interface");
}

TEST(String, CopiesShareStorageUntilOneChanges) {
    const cString first = cString::Format("%s %05.1f", "a", 2.5);
    cString second = first;
    EXPECT_EQ(second.c_str(), first.c_str());
    second += "!";
    EXPECT_EQ(first.View(), "a 002.5");
    EXPECT_EQ(second.View(), "a 002.5!");
}

TEST(Thread, SuspendsStopsAndStartsAgain) {
    const auto job = MakeObject<cJob>();
    job->Sleep(1h);
    job->Start();
    job->Start();
    job->Suspend();
    EXPECT_EQ(job->GetState(), ThreadState::Suspended);
    EXPECT_FALSE(job->Stop(kLongEnough));
    EXPECT_EQ(MessageOf([&] { job->GetResult(); }), "Can't retrive return value while thread is running");
    job->Resume();
    ASSERT_TRUE(job->Stop(kLongEnough));
    EXPECT_EQ(job->GetResult(), 7);

    job->fails = true;
    job->Start();
    ASSERT_TRUE(job->Wait(kLongEnough));
    EXPECT_EQ(job->GetState(), ThreadState::Ended);
    EXPECT_EQ(job->GetResult(), -1);
    EXPECT_EQ(job->runs, 2);
}

TEST(Thread, TerminatingKeepsTheExitCodeAndLeaksNothing) {
    const auto job = MakeObject<cJob>();
    job->Start();
    while (job->runs == 0) std::this_thread::yield();
    job->Terminate(3);
    while (job->AddRef(), job->Release() != 1) std::this_thread::yield();
    EXPECT_EQ(job->GetState(), ThreadState::Terminated);
    EXPECT_EQ(job->GetResult(), 3);
}

TEST(ArrayList, ARangeWorksOnItsBaseUntilThatChanges) {
    const ObjectPtr a = MakeObject<cRegistry>();
    const ObjectPtr b = MakeObject<cRegistry>();
    const auto list = MakeObject<cArrayList>(1);
    list->Add(b);
    list->Insert(0, a);
    list->AddRange(list.Get());
    const auto range = list->GetRange(1, 2);
    range->Reverse(0, 2);
    range->Add(nullptr);

    EXPECT_THAT(std::vector(list->Items().begin(), list->Items().end()), testing::ElementsAre(a, a, b, ObjectPtr(), b));
    EXPECT_EQ(list->Capacity(), 8);
    EXPECT_EQ(list->IndexOf(b.Get(), 3, 2), 4);
    EXPECT_EQ(range->LastIndexOf(a.Get(), 0, 3), 0);
    EXPECT_EQ(MessageOf([&] { range->GetRange(1, 3); }), "Bad argument value (count in cArrayListRange::GetRange)");
    list->RemoveRange(0, 5);
    EXPECT_EQ(MessageOf([&] { range->Count(); }), "List range error : base list modified while using range");
}

TEST(ArrayList, TakesARangeOfItselfAsItWasBeforeTheChange) {
    const ObjectPtr a = MakeObject<cRegistry>();
    const ObjectPtr b = MakeObject<cRegistry>();
    const auto list = MakeObject<cArrayList>();
    list->Add(a);
    list->Add(b);
    list->InsertRange(1, list.Get());
    list->SetRange(2, list->GetRange(1, 2).Get());
    list->AddRange(MakeObject<cArrayList>().Get());
    EXPECT_THAT(std::vector(list->Items().begin(), list->Items().end()), testing::ElementsAre(a, a, a, b));
    EXPECT_THAT(MessageOf([&] { list->SetRange(1, list.Get()); }), testing::HasSubstr("cArrayList::SetRange"));
}

TEST(ArrayList, NamesTheArgumentThatIsWrong) {
    const auto list = MakeObject<cArrayList>();
    EXPECT_EQ(MessageOf([] { MakeObject<cArrayList>(0); }), "Bad argument value (capacity in cArrayList::cArrayList)");
    EXPECT_EQ(MessageOf([&] { list->Item(-1); }), "Bad argument value (idx in cArrayList::Item)");
    EXPECT_EQ(MessageOf([&] { list->Item(0); }), "Bad argument value (idx in cArrayList::Item)");
    EXPECT_EQ(MessageOf([&] { list->AddRange(nullptr); }), "Bad argument value (pCollection in cArrayList::AddRange)");
    EXPECT_EQ(MessageOf([&] { list->Sort(nullptr); }), "cArrayList::Sort is not implemented");
    EXPECT_EQ(MessageOf([&] { list->GetEnumerator()->SetCurrent(nullptr); }),
              "Enumerator cannot be used to modify collection");
}

TEST(RegKey, ReadsWhatItWroteAndRaisesOtherwise) {
    const auto root = MakeObject<cRegistry>()->GetRoot("HKEY_USERS");
    const auto key = root->CreateSubKey("Test");
    key->SetGuid("id", IProgress::kInfo.id);
    key->SetString("text", "x");
    EXPECT_EQ(key->ToString(), "RegKey : HKEY_USERS\\Test");
    EXPECT_EQ(key->GetGuid("id"), IProgress::kInfo.id);
    EXPECT_EQ(key->EnumValues()->Next(), "id");
    EXPECT_EQ(MessageOf([&] { key->GetDword("text"); }), "Registry value is not a dword");
    EXPECT_EQ(MessageOf([&] { key->GetGuid("text"); }), "Entry is not a GUID");
    root->DeleteSubKeyTree("Test");
    EXPECT_EQ(MessageOf([&] { root->OpenSubKey("Test"); }), "Registry error");
}

}  // namespace
}  // namespace Tools
