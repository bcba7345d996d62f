#include <engine/BitmapReader.h>
#include <engine/EngineCollection.h>
#include <engine/VideoDecoder.h>
#include <platform/Components.h>
#include <support/Isolation.h>

#include <thread>

#include "Setup.h"
#include "core/DatabaseProvider.h"

namespace {

using namespace engine;
using namespace test;
using testing::HasSubstr;

TEST(Engines, HandlesAreReusedAndTheLastEngineEndsTheCollection) {
    IEngineCollection* engines = cEngineCollection::Instance();
    IDatabaseProvider* database = nullptr;
    IObjectProvider* objects = nullptr;
    EXPECT_EQ(engines->CreateEngine(nullptr, nullptr), 1U);
    EXPECT_EQ(engines->CreateEngine(&database, &objects), 2U);
    engines->DeleteEngine(1);
    EXPECT_EQ(engines->CreateEngine(nullptr, nullptr), 1U);
    EXPECT_EQ(engines->GetEngine(database, objects), 2U);
    EXPECT_EQ(engines->GetEngine(database, nullptr), 0U);

    std::jthread([&] {
        EXPECT_EQ(EngineErrorOf([] { WObjectProvider(); }).id, 6);
        engines->CheckEngine(2);
        EXPECT_EQ(WObjectProvider().Instance(), objects);
    }).join();
    EXPECT_EQ(engines->GetEngine(nullptr, nullptr), 1U);

    engines->DeleteEngine(2);
    ExitTandrelle();
    EXPECT_EQ(cEngineCollection::Existing(), nullptr);
}

TEST(Engines, UniqueComponentsHaveOneObject) {
    const cEngineSession session;
    const WObjectProvider objects;
    EXPECT_EQ(objects->CreateObject({0, 4}), &session.Procedures());
    EXPECT_EQ(objects->CreateObject({0, 1}), WDatabaseProvider().Instance());
    EXPECT_EQ(objects->CreateObject({0, 2}), objects.Instance());
    EXPECT_NE(WBitmapReader("tga").Instance(), WBitmapReader("Tga").Instance());

    EXPECT_EQ(objects->ReleaseObject(ObjectId{1, 0x2010}), nullptr);
    EXPECT_EQ(EngineErrorOf([&] { objects->ReleaseObject(ObjectId{36, 1}); }).id, 6);
    const std::unique_ptr<IEngineObject> released(objects->ReleaseObject(kStdProceduresId));
    EXPECT_EQ(released.get(), &session.Procedures());
    EXPECT_NE(WStdProcedures().Instance(), released.get());
}

TEST(Engines, ABrokenDatabaseIsError13) {
    const std::function<void()> damages[] = {
        [] {
            RegisterComponent("Twin", {36, 1});
        },
        [] { Set(EngineKey("Components\\Nameless"), "Library", "a.so"); },
        [] { ASSERT_EQ(EngineKey().DeleteValue("Path"), S_OK); },
        [] { ASSERT_EQ(EngineKey("Components").Delete(), S_OK); },
        [] { ASSERT_EQ(EngineKey("StdProceduresProviders").Delete(), S_OK); },
        [] { ASSERT_TRUE(cDatabaseProvider::CleanRegistry()); },
    };
    for (const auto& damage : damages) {
        EnterFreshHome();
        damage();
        const EngineError error = EngineErrorOf([] { cEngineSession(); });
        EXPECT_EQ(error.id, 13);
        EXPECT_FALSE(error.fatal);
    }
}

TEST(Engines, ALibraryIsKnownByItsWholeName) {
    WriteFile(EngineFile("a.so.2"), ReadFile(FOREIGN_LIBRARY));
    RegisterComponent("Longer", {33, 8}, "A.SO.2");
    RegisterComponent("Shorter", {33, 9}, "a.so");
    Set(EngineKey(), "UpdateSource", ScratchPath());
    const cEngineSession session;
    const std::unique_ptr<IEngineObject> found(WObjectProvider()->CreateObject({33, 8}));
    EXPECT_EQ(EngineErrorOf([] { WObjectProvider()->CreateObject({33, 9}); }).id, 6);
}

TEST(Engines, AProtocolChoosesTheDecoderWhenTheExtensionDoesNot) {
    WriteFile(EngineFile("live.so"), ReadFile(FOREIGN_LIBRARY));
    RegisterComponent("Live", {33, 9}, "live.so");
    Set(EngineKey("VideoDecoders\\RTSP:"), "ComponentID", DWORD{9});
    const cEngineSession session;
    EXPECT_EQ(WVideoDecoder("rtsp://h/still.png").ObjectID(), (ObjectId{33, 9}));

    WVideoDecoder decoder("rtsp://h/live", 3, 4);
    EXPECT_EQ(decoder->Width() * 10 + decoder->Height(), 34U);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(decoder.ProgressiveDownloadDecoder()), 512U);
    EXPECT_NE(decoder.Detach(), nullptr);
    EXPECT_EQ(decoder.ColorDecoder(), nullptr);
}

TEST(Engines, ASessionSharesThePlayersCollection) {
    const cEngineSession alone;
    ASSERT_EQ(platform::RegisterClass({CLSID_PlayerControl, "Player", "", "Player"}, FOREIGN_LIBRARY), S_OK);
    {
        const cEngineSession shared;
        EXPECT_NE(&shared.Collection(), &alone.Collection());
        EXPECT_EQ(WEngineCollection().Instance(), &shared.Collection());
    }
    EXPECT_EQ(WEngineCollection().Instance(), &alone.Collection());
}

TEST(Database, FindsComponentsCodecsAndProviders) {
    RegisterComponent("High", {5000, 7}, "sub\\high.so");
    for (const DWORD n : {1, 2, 4}) Set(EngineKey("StdProceduresProviders") / std::to_string(n), "ComponentID", n * 10);
    Set(EngineKey("BitmapReaders\\LONG"), "ComponentID", DWORD{9});
    Set(EngineKey("BitmapReaders\\LONG"), "MagicNumbers", platform::Bytes(100, 'x'));
    Set(EngineKey("BitmapReaders\\LONG"), "MagicNumbersSize", DWORD{100});
    cDatabaseProvider database;

    EXPECT_THAT(database.FindRegisteredComponent(ObjectId{5000, 7})->library, HasSubstr("/Vellastrom\\sub\\high.so"));
    EXPECT_EQ(database.FindRegisteredComponent("High")->id, (ObjectId{5000, 7}));
    EXPECT_FALSE(database.FindRegisteredComponent("high"));
    EXPECT_EQ(database.FindRegisteredStdProceduresProvider(2), (ObjectId{256, 20}));
    EXPECT_FALSE(database.FindRegisteredStdProceduresProvider(3));

    EXPECT_EQ(database.FindRegisteredBitmapReader("Long")->id, (ObjectId{36, 9}));
    EXPECT_EQ(database.FindRegisteredBitmapReader(ObjectId{36, 9})->name, "long");
    EXPECT_EQ(database.GetRegisteredVideoDecoder(database.GetRegisteredVideoDecoderCount())->name, "wmv");
    EXPECT_FALSE(database.GetRegisteredBitmapReader(0));

    const auto byMagic = [&](std::string_view header) {
        return database.FindRegisteredMagicBitmapReader(platform::AsBytes(header)).value_or(kNoId);
    };
    EXPECT_EQ(byMagic("GIF89a"), database.FindRegisteredBitmapReader("gif")->id);
    EXPECT_EQ(byMagic(std::string(64, 'x')), (ObjectId{36, 9}));
    EXPECT_EQ(byMagic("GI"), kNoId);
}

TEST(Database, KeepsOneRecordForEachObject) {
    cDatabaseProvider database;
    IEngineObject object;
    database.RegisterObject({36, 1}, &object, std::nullopt);
    database.RegisterObject({36, 1}, &object, "again");
    const std::string name = "Object" + std::to_string(reinterpret_cast<std::uintptr_t>(&object));
    EXPECT_EQ(database.FindRegisteredObject(kNoId, name), &object);
    EXPECT_EQ(database.FindRegisteredObject({36, 1}, ""), nullptr);

    database.NameRegisteredObject(&object, "reader");
    EXPECT_EQ(database.FindRegisteredObject(tObject{.id = {36, 1}})->name, "reader");
    EXPECT_EQ(database.FindRegisteredObject(tObject{.object = &database})->id, kDatabaseProviderId);
    database.UnregisterObject(&object);
    EXPECT_FALSE(database.FindRegisteredObject(tObject{.object = &object}));
    EXPECT_EQ(EngineErrorOf([&] { database.RegisterObject({7, 7}, &object, "x"); }).id, 6);
}

TEST(Database, AReinstalledComponentReplacesItsRecords) {
    cDatabaseProvider database;
    const std::size_t readers = database.GetRegisteredBitmapReaderCount();
    Set(EngineKey("Components\\JpegReader"), "Library", "new.so");
    database.UpdateRegistry({36, 2});
    EXPECT_THAT(database.FindRegisteredComponent(ObjectId{36, 2})->library, HasSubstr("new.so"));
    EXPECT_EQ(database.GetRegisteredBitmapReaderCount(), readers);
}

}  // namespace
