#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <thread>

#include "framework/files/PathResolver.h"
#include "framework/objects/Kernel.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/Services.h"
#include "framework/objects/Transaction.h"
#include "framework/values/NamedValueSet.h"

namespace gelvan {
namespace {

class cMortal : public cListedObject {
public:
    explicit cMortal(std::function<void()> lastWords = [] {}) : m_lastWords(std::move(lastWords)) {}
    ~cMortal() override { m_lastWords(); }
    bool HandlesId(InterfaceId id) const override { return id == InterfaceId::Lexer; }

private:
    std::function<void()> m_lastWords;
};

class cLoggedTransaction : public cTransaction {
public:
    cLoggedTransaction(std::string& log, char name) : m_log(log), m_name(name) {}
    ~cLoggedTransaction() override { m_log += '.'; }
    void Commit() override { m_log += {'+', m_name}; }
    void RollBack() override { m_log += {'-', m_name}; }

private:
    std::string& m_log;
    char m_name;
};

class Kernel : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateKernel(), errors::NoError); }
    void TearDown() override {
        CloseDefaultContext();
        EXPECT_EQ(GetKernel(), nullptr);
    }

    static tErrorID StatusOf(InterfaceId interfaceId, ClassId classId) {
        return GetKernel()->GetObjectFactory().CreateInstance(interfaceId, classId).Status();
    }
};

TEST(Catalogues, HaveDistinctCodesAndIds) {
    const std::set<std::uint32_t> codes{
#define GELVAN_ERROR(name, code, message) code,
#include "framework/Errors.def"
#undef GELVAN_ERROR
    };
    EXPECT_EQ(codes.size(), 310U);
    EXPECT_EQ(ClassTable().size(), 85U);
    EXPECT_EQ(cClassRegistry::BuildClassMap(), errors::NoError);

    EXPECT_FALSE(errors::UnableToSetTls.Failed());
    EXPECT_FALSE(errors::UnableToSetTls.IsClean());
    EXPECT_TRUE(errors::OkMemberIsVariable.IsClean());
}

TEST(Object, DiesWithItsLastReference) {
    bool dead = false;
    tInterfacePtr<cObject> object = MakeObject<cMortal>([&] { dead = true; });
    EXPECT_EQ(object->QueryInterface(InterfaceId::Kernel).Status().Code(), 0xC0060002);
    auto second = object->QueryInterface(InterfaceId::Object).Value();
    EXPECT_EQ(object->AddRef(), 3);
    EXPECT_EQ(object->Release(), 2);
    object = nullptr;
    EXPECT_FALSE(dead);
    second.Release();
    EXPECT_TRUE(dead);
}

TEST_F(Kernel, LeavesAThreadWithoutAContextAfterARelease) {
    cKernel& kernel = *GetKernel();
    EXPECT_TRUE(kernel.IsDefaultContextCurrent());
    std::thread([&] { EXPECT_EQ(kernel.GetContext(), nullptr); }).join();

    EXPECT_EQ(kernel.PushContext(), 2U);
    EXPECT_TRUE(kernel.ReleaseContext(2));
    EXPECT_FALSE(kernel.ReleaseContext(2));
    EXPECT_EQ(cKernel::GetCurrentContextHandle(), 0U);
    EXPECT_EQ(StatusOf(InterfaceId::Object, ClassId::ObjectList), errors::InvalidFunctionCall);
    kernel.ResetCurrentContext();
    EXPECT_EQ(StatusOf(InterfaceId::Object, ClassId::ObjectList), errors::NoError);
}

TEST_F(Kernel, OutlivesTheDefaultContextWhileAnotherIsLive) {
    const cScopedContext compile;
    CloseDefaultContext();
    EXPECT_NE(GetKernel(), nullptr);
}

TEST_F(Kernel, RefusesUnknownClassesAndInterfaces) {
    EXPECT_EQ(StatusOf(InterfaceId::Object, ClassId{7}), errors::ObjectNotRegistered);
    EXPECT_EQ(cClassRegistry::GetClassFlags(ClassId{7}), InstancePolicy::PerRequest);
    EXPECT_EQ(StatusOf(InterfaceId::Lexer, ClassId::NamedValueSet), errors::InterfaceNotFound);
    EXPECT_EQ(CurrentContext().UnregisterInstance(ClassId::NamedValueSet), errors::ObjectNotRegistered);
    EXPECT_EQ(Thrown([] { GetService<cObjectList>(ClassId::PathResolver); }), errors::InterfaceNotFound);
}

TEST_F(Kernel, KeepsTheCompilesOfTwoThreadsApart) {
    std::barrier bothRunning(2);
    const cPathResolver* shared[2] = {};
    const auto compile = [&](int number) {
        const cWString folder = Format(u"/scenes/%d", number);
        for (int round = 0; round < 50; ++round) {
            const cScopedContext context;
            CurrentContext().SetCompilePath(folder);
            EXPECT_EQ(GetService<cNamedValueSet>().Find(u"folder"), nullptr);
            GetService<cNamedValueSet>().Set(u"folder", folder, 0);
            bothRunning.arrive_and_wait();
            shared[number] = &GetService<cPathResolver>();
            EXPECT_EQ(GetCompilePath(), folder);
            EXPECT_EQ(CreateInstance<cNamedValueSet>()->GetValue(1).Value(), folder);
        }
    };
    std::thread other(compile, 1);
    compile(0);
    other.join();
    EXPECT_EQ(shared[0], shared[1]);
}

TEST_F(Kernel, LetsADyingInstanceCallBack) {
    bool called = false;
    {
        const cScopedContext context;
        const cNamedValueSet& older = GetService<cNamedValueSet>();
        CurrentContext().RegisterInstance(ClassId::Lexer, MakeObject<cMortal>([&] {
                                              called = true;
                                              EXPECT_EQ(CurrentContext().GetInstance(ClassId::Lexer), nullptr);
                                              EXPECT_TRUE(CurrentContext().HasInstance(&older));
                                          }));
    }
    EXPECT_TRUE(called);
}

TEST_F(Kernel, ListsObjectsUntilItShutsDown) {
    int deaths = 0;
    cObjectList& list = GetService<cObjectList>();
    for (tHandle handle = 1; handle <= 3; ++handle) EXPECT_EQ(list.Add(MakeObject<cMortal>([&] { ++deaths; })), handle);
    EXPECT_FALSE(list.Find(InterfaceId::Compiler));
    const cListedObject* first = list.Find(InterfaceId::Lexer).Get();
    EXPECT_EQ(list.Remove(1).Get(), first);
    EXPECT_EQ(deaths, 1);
    CloseDefaultContext();
    EXPECT_EQ(deaths, 3);
}

TEST_F(Kernel, CommitsTransactionsInOrderAndRollsThemBackInReverse) {
    cTransactionManager& manager = GetService<cTransactionManager>();
    for (const bool commit : {true, false}) {
        std::string log;
        manager.Commit();
        manager.RollBack();
        EXPECT_EQ(manager.Begin(false), errors::NoError);
        for (const char name : {'a', 'b', 'c'}) {
            EXPECT_EQ(MakeObject<cLoggedTransaction>(log, name)->Append(), errors::NoError);
        }
        EXPECT_EQ(manager.Begin(false).Code(), 0x40100001U);
        commit ? manager.Commit() : manager.RollBack();
        EXPECT_EQ(log, commit ? "+a+b+c..." : "-c-b-a...");
    }
    std::string log;
    cKernel::SetCurrentContext(kNoHandle);
    EXPECT_EQ(MakeObject<cLoggedTransaction>(log, 'x')->Append().Code(), 0xC0100002);
}

TEST_F(Kernel, HasASecondRunWaitForTheFirst) {
    cTransactionManager& manager = GetService<cTransactionManager>();
    std::string log;
    manager.Begin(true);
    std::thread second([&] {
        manager.Begin(true);
        log += "second";
        manager.Commit();
    });
    manager.Append(MakeObject<cLoggedTransaction>(log, 'a'));
    manager.Commit();
    second.join();
    EXPECT_EQ(log, "+a.second");
}

}  // namespace
}  // namespace gelvan
