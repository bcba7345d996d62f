#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include "oleundo/EnumOleUndoUnits.h"
#include "oleundo/UndoUnit.h"

using namespace test;

namespace {

template <class Base>
struct Described final : Base {
    std::u16string GetDescriptionText() const override { return u"Move"; }
};

TEST(UndoManager, EnumeratesEmptyStacksWhileEnabled) {
    const auto manager = CreateComponent<IOleUndoManager>(platform::ClassIdFromProgId("corvath.undomanger.1").value());
    const auto unit = MakeObject<Described<CUndoUnit>>();
    EXPECT_EQ(unit->Do(manager.Get()), E_NOTIMPL);
    EXPECT_EQ(unit->Do(nullptr), S_OK);

    TComPtr<IEnumOleUndoUnits> units;
    ASSERT_EQ(manager->EnumUndoable(units.Put()), S_OK);
    TComPtr<IOleUndoUnit> slot[1];
    DWORD fetched = 9;
    EXPECT_EQ(units->Next(slot, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0U);
    EXPECT_EQ(units->Skip(0), S_OK);

    EXPECT_EQ(manager->EnumRedoable(nullptr), E_POINTER);
    manager->Enable(false);
    EXPECT_EQ(manager->EnumRedoable(units.Put()), E_UNEXPECTED);
    EXPECT_FALSE(units);
}

TEST(UndoManager, HoldsOpenParentsUntilItGoes) {
    auto manager = CreateComponent<IOleUndoManager>(CLSID_UndoManager);
    const auto outer = MakeObject<Described<CParentUndoUnit>>(), inner = MakeObject<Described<CParentUndoUnit>>();
    EXPECT_EQ(manager->Open(nullptr), E_POINTER);
    EXPECT_EQ(manager->Open(outer.Get()), S_OK);
    EXPECT_EQ(manager->Open(inner.Get()), E_NOTIMPL) << "the outer parent's answer";
    EXPECT_EQ(References(*outer), 2U);
    manager.Reset();
    EXPECT_EQ(References(*outer) + References(*inner), 2U);

    BSTR description;
    EXPECT_EQ(Query<IOleUndoUnit>(outer)->GetDescription(&description), S_OK);
    EXPECT_TRUE(description == u"Move");
    EXPECT_EQ(outer->GetDescription(nullptr), E_POINTER);
}

TEST(UndoUnitEnumerator, HandsOutOneUnitPerCall) {
    const UndoStack stack = {MakeObject<Described<CUndoUnit>>(), MakeObject<Described<CUndoUnit>>()};
    const auto units = MakeObject<CEnumOleUndoUnits>(stack);
    TComPtr<IOleUndoUnit> slots[2] = {stack[1], stack[1]};
    EXPECT_EQ(units->Next(slots, nullptr), S_FALSE);
    EXPECT_TRUE(slots[0] == stack[0] && !slots[1]);

    TComPtr<IEnumOleUndoUnits> clone;
    ASSERT_EQ(units->Clone(clone.Put()), S_OK);
    EXPECT_EQ(units->Skip(2), S_FALSE);
    EXPECT_EQ(clone->Next({slots, 1}, nullptr), S_OK);
    EXPECT_EQ(slots[0], stack[1]);
    units->Reset();
    EXPECT_EQ(units->Skip(2), S_OK);
}

}  // namespace
