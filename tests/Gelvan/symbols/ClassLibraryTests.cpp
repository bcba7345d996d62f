#include <support/compiler/InCompile.h>

namespace gelvan {
namespace {

using ClassLibrary = InCompile;

std::vector<ItemId> Ids(OverloadList overloads) {
    std::vector<ItemId> ids;
    for (const cMessageDeclaration* overload : overloads) ids.push_back(overload->GetId());
    return ids;
}

TEST(Builtins, HaveAsManyRecordsAsThePlayer) {
    using enum builtin::Owner;
    const std::pair<builtin::Owner, int> counts[] = {{Base, 58},    {Interface, 46}, {Background, 59}, {Browser, 18},
                                                     {Objects, 18}, {Debug, 6},      {Strings, 34},    {Math, 25},
                                                     {System, 12},  {Document, 7},   {Trajectory, 11}};
    for (const auto& [owner, count] : counts) {
        EXPECT_EQ(std::ranges::count(builtin::GetMethods(), owner, &builtin::tMethod::owner), count);
    }
    EXPECT_EQ(std::ranges::count(builtin::GetMethods(), builtin::kDeprecatedIn12, &builtin::tMethod::currentIn), 6);
}

TEST_F(ClassLibrary, ShowsEachVersionItsBuiltins) {
    EXPECT_EQ(Library().CountBuiltinOverloads(u"CreateView", true), 1U);
    EXPECT_TRUE(Library().GetBuiltinOverload(u"CreateView", 1)->IsDeprecatedIn(Markup::V11));
    EXPECT_EQ(Scope().FindObject(u"Math"), nullptr);
    EXPECT_EQ(Scope().FindObject(u"Background")->GetId(), 3U);

    Select12();
    const cClassDeclaration& math = *Scope().FindObject(u"Math")->GetClass();
    EXPECT_EQ(Ids(math.GetOverloads(u"Abs")), (std::vector<ItemId>{0x46000018, 0x46000017}));
    EXPECT_EQ(Ids(math.GetOverloads(u"CreateView")), (std::vector<ItemId>{0x20, 0x27}));
    EXPECT_EQ(Library().GetBuiltinOverload(u"Abs", 1), nullptr);
    EXPECT_EQ(Library().CountBuiltinOverloads(u"OnFileDrop", false), 0U);
    EXPECT_TRUE(Scope().FindClass(u"Objects@class")->GetMessage(u"SizeOf", 1)->GetParameter(0)->IsArray());
    EXPECT_EQ(Library().FindConstant(u"hand"), 5U);

    // These two take the id of an earlier class's message of their signature.
    EXPECT_EQ(Scope().FindClass(u"Browser@class")->GetMessage(u"OpenURL", 1)->GetId(), 0x48000100U);
    EXPECT_EQ(Scope().FindClass(u"Document@class")->GetMessage(u"GetPosition", 1)->GetId(), 0x351U);
}

TEST_F(ClassLibrary, NumbersEachKindApartAndReusesFreedIds) {
    const auto first = Named<cClassDeclaration>(u"n");
    const auto view = Named<cViewDeclaration>(u"n");
    ASSERT_EQ(Scope().Declare(*first), errors::NoError);
    ASSERT_EQ(Scope().Declare(*Named<cClassDeclaration>(u"second")), errors::NoError);
    ASSERT_EQ(Scope().Declare(*view), errors::NoError);
    EXPECT_EQ(view->GetId(), 1U);
    EXPECT_EQ(Scope().Declare(*Named<cClassDeclaration>(u"n")), errors::KeyAlreadyExists);
    EXPECT_EQ(Library().GetItem(ItemKind::Class, 1024), first.Get());
    for (const ItemId id : {0x20U, 0x40000004U}) EXPECT_EQ(Library().GetItem(ItemKind::Class, id), nullptr);

    Scope().Unregister(*first);
    EXPECT_EQ(Scope().FindClass(u"n"), nullptr);
    EXPECT_EQ(Library().AddItem(ItemKind::Class, *Named<cClassDeclaration>(u"third")), 1024U);

    Library().SetHighIdBase(true);
    EXPECT_EQ(Library().AddItem(ItemKind::Object, *Named<cObjectDeclaration>(u"o")), 0x3FFFF400U);
}

TEST_F(ClassLibrary, KeepsOrDiscardsAChangeSet) {
    Library().AddItem(ItemKind::Message, *Named<cMessageDeclaration>(u"before"));
    for (const bool commit : {false, true}) {
        const std::uint32_t key = Library().BeginChanges(true).Value();
        EXPECT_EQ(Library().BeginChanges(false).Status(), errors::ContentAlreadyLocked);
        EXPECT_EQ(Library().AddItem(ItemKind::Message, *Named<cMessageDeclaration>(u"during")), 1025U);
        Symbols().Reselect();
        EXPECT_EQ(Symbols().GetCurrentScope(), nullptr);

        EXPECT_EQ(Library().EndChanges(key + 1, commit), errors::InvalidContentAccessKey);
        EXPECT_EQ(Library().EndChanges(key, commit), errors::NoError);
        EXPECT_EQ(Library().EndChanges(key, commit), errors::ContentAlreadyLocked);
        EXPECT_NE(Library().FindMessage(u"before"), nullptr);
        EXPECT_EQ(Library().FindMessage(u"during") != nullptr, commit);
        Symbols().Reselect();
        EXPECT_EQ(Symbols().GetCurrentScope() == nullptr, commit);
    }
}

}  // namespace
}  // namespace gelvan
