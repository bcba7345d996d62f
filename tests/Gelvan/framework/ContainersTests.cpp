#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include "framework/values/Containers.h"
#include "framework/values/NamedValueSet.h"

namespace gelvan {
namespace {

TEST(HandleList, ReusesTheLowestHandleAndTrimsItsEnd) {
    TList<int> list;
    for (int item = 1; item <= 5; ++item) list.Add(item * 10);
    EXPECT_EQ(list.Remove(4), 40);
    EXPECT_EQ(list.Remove(2), 20);
    for (const tHandle absent : {0, 2, 6}) EXPECT_EQ(list.Remove(absent), std::nullopt);
    EXPECT_EQ(list.GetCount(), 3U);
    EXPECT_EQ(list.Add(21), 2U);
    list.Remove(5);
    EXPECT_EQ(list.GetUsedSize(), 3U);
    EXPECT_EQ(list.Add(41), 4U);
    for (const tHandle handle : {1, 2, 3, 4}) list.Remove(handle);
    EXPECT_EQ(list.Add(11), 1U);
}

TEST(Map, KeepsTheFirstValueOfAKey) {
    TMap<cWString, int> map;
    EXPECT_EQ(map.Insert(u"a", 1), errors::NoError);
    EXPECT_EQ(map.Insert(u"a", 2).Code(), 0xC0010008);
    EXPECT_EQ(map.SetExisting(u"A", 3).Code(), 0xC0010009);
    EXPECT_EQ(map.Find(u"a").Value(), 1);
    EXPECT_EQ(map.Lookup(u"A"), nullptr);
}

TEST(PointerList, MovesItsCursorOffARemovedEntry) {
    int items[3] = {};
    tPtrList<int> list;
    for (const int i : {2, 1, 0}) list.PushFront(&items[i]);
    list.MoveTo(2);
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_EQ(list.GetCurrent(), &items[0]);
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_EQ(list.GetCurrent(), &items[2]);
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_EQ(list.GetIndex(), 0U);
    EXPECT_FALSE(list.RemoveFirst());
}

class NamedValues : public testing::Test {
protected:
    NamedValues() {
        m_set->Set(u"a", u"A", 0);
        m_set->Set(u"b", u"B", 0);
    }

    tInterfacePtr<cNamedValueSet> m_set = MakeObject<cNamedValueSet>();
};

TEST_F(NamedValues, RollBackDropsNewEntriesAndReversesTheHandles) {
    const std::uint32_t key = m_set->Lock().Value();
    EXPECT_EQ(m_set->Set(u"c", u"C", 0), 3U);
    EXPECT_EQ(m_set->Set(u"a", u"changed", 7), 1U);
    EXPECT_EQ(m_set->Unlock(key + 1, true).Code(), 0xC0210002);
    EXPECT_EQ(m_set->Lock().Status().Code(), 0xC0210001);
    EXPECT_EQ(m_set->Unlock(key, false), errors::NoError);

    EXPECT_EQ(m_set->FindHandle(u"c").Status().Code(), 0xC0210003);
    EXPECT_EQ(m_set->GetName(1).Value(), u"b");
    EXPECT_EQ(m_set->GetValue(2).Value(), u"changed");
    EXPECT_EQ(m_set->GetFlag(2).Value(), 7);

    const std::uint32_t nextKey = m_set->Lock().Value();
    m_set->Set(u"c", u"C", 0);
    EXPECT_EQ(m_set->Unlock(nextKey, true), errors::NoError);
    EXPECT_EQ(m_set->FindHandle(u"c").Value(), 3U);
}

TEST_F(NamedValues, TakesValuesFromAQuery) {
    using Texts = std::vector<cWString>;
    EXPECT_EQ(m_set->ResolveValues(u"a=1").Value(), (Texts{u"A", u"B"}));
    m_set->SetFormat(NamedValueFormat::UrlQuery);
    const std::pair<const char16_t*, Texts> cases[] = {
        {u"a=1&b=%22x%22", {u"1", u"x"}}, {u"c=5", {u"A", u"B"}},     {u"a=50%", {u"50%", u"B"}},
        {u"a=%zz&b=%4", {u"%zz", u"%4"}}, {u"a=\"&b=", {u"\"", u""}}, {u"b", {u"A", u"b"}},
    };
    for (const auto& [query, values] : cases) EXPECT_EQ(m_set->ResolveValues(query).Value(), values);
    m_set->SetFormat(NamedValueFormat::Unsupported);
    EXPECT_EQ(m_set->ResolveValues(u"").Status(), errors::NotImplemented);
}

}  // namespace
}  // namespace gelvan
