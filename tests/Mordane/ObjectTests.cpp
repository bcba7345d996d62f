#include <Mordane/ComFactory.h>
#include <Mordane/ConnectionPoint.h>
#include <Mordane/ErrorLog.h>
#include <support/Failures.h>

#include <gmock/gmock.h>

#include <array>
#include <functional>

namespace {

constexpr IID IID_IBell = MakeGuid("{00000000-0000-0000-0000-0000000000B1}");
constexpr IID IID_IGong = MakeGuid("{00000000-0000-0000-0000-0000000000B2}");
constexpr IID IID_ITower = MakeGuid("{00000000-0000-0000-0000-0000000000B3}");

struct IBell : IUnknown {
    static constexpr const IID& kId = IID_IBell;
    virtual void Ring() = 0;
};

struct IGong : IBell {
    static constexpr const IID& kId = IID_IGong;
    using Extends = IBell;
};

struct ITower : IUnknown {
    static constexpr const IID& kId = IID_ITower;
};

struct CGong final : TImplements<CComBase, IGong> {
    using CComBase::EnableAggregation;
    using CComBase::EnableObjectSafety;
    void Ring() override { onRing(); }

    std::function<void()> onRing;
    CConnection connection;
};

struct CTower final : TImplements<CComBase, ITower> {
    CTower() { EnableConnectionPoints(); }
    using CComBase::AddAggregate;

    TCnxPoint<IBell> bells{*this};
    TCnxPoint<IGong> gongs{*this};
};

CComBase* CreateInnerGong() {
    auto gong = MakeObject<CGong>();
    gong->EnableAggregation();
    return gong.Detach();
}

CComBase* CreateNothing() {
    WmxThrow(E_ABORT);
}

CComFactory g_plain(IID_IBell, CComFactory::Create<CGong>, "", "", "");
CComFactory g_aggregable(IID_IGong, CreateInnerGong, "", "", "");
CComFactory g_failing(IID_ITower, CreateNothing, "", "", "");

class Objects : public testing::Test {
    void TearDown() override { EXPECT_EQ(CComBase::ActiveComponents(), 0); }
};

TEST_F(Objects, OfferOptionalInterfacesOnceSwitchedOn) {
    const auto gong = MakeObject<CGong>();
    EXPECT_EQ(Query<IUnknown>(Query<ISupportErrorInfo>(gong)), Query<IUnknown>(Query<IBell>(gong)));
    EXPECT_EQ(Query<ISupportErrorInfo>(gong)->InterfaceSupportsErrorInfo(IID_IObjectSafety), S_OK);
    EXPECT_EQ(Query<ISupportErrorInfo>(gong)->InterfaceSupportsErrorInfo(IID_ITower), S_FALSE);
    EXPECT_FALSE(Query<IConnectionPointContainer>(gong));
    EXPECT_FALSE(Query<IObjectSafety>(gong));

    gong->EnableObjectSafety();
    const auto safety = Query<IObjectSafety>(gong);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IBell, 1, 3), S_OK);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IBell, 3, 1), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IBell, 4, 4), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_ITower, 1, 3), E_NOINTERFACE);
}

TEST_F(Objects, AnAggregateHasOneIdentityAndOneLife) {
    auto tower = MakeObject<CTower>();
    TComPtr<IUnknown> inner;
    EXPECT_EQ(g_plain.CreateInstance(tower->AsUnknown(), IID_IUnknown, inner.PutVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(g_plain.CreateInstance(nullptr, IID_ITower, inner.PutVoid()), E_NOINTERFACE);
    ASSERT_EQ(g_aggregable.CreateInstance(tower->AsUnknown(), IID_IUnknown, inner.PutVoid()), S_OK);
    tower->AddAggregate(std::move(inner));

    const auto bell = Query<IBell>(tower);
    EXPECT_EQ(Query<IUnknown>(bell).Get(), tower->AsUnknown());
    tower.Reset();
    EXPECT_TRUE(Query<ITower>(bell));
}

TEST_F(Objects, AnEnumeratorHandsOutOnePointPerCallAndKeepsItsOwner) {
    TComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(Query<IConnectionPointContainer>(MakeObject<CTower>())->EnumConnectionPoints(points.Put()), S_OK);
    std::array<TComPtr<IConnectionPoint>, 3> slots;
    DWORD fetched = 9;
    EXPECT_EQ(points->Next({}, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0U);
    EXPECT_EQ(points->Next(slots, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1U);
    EXPECT_TRUE(slots[0] && !slots[1]);

    TComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.Put()), S_OK);
    EXPECT_EQ(points->Skip(2), S_FALSE);
    EXPECT_EQ(clone->Next(std::span(slots).first(1), nullptr), S_OK);
    IID outgoing;
    slots[0]->GetConnectionInterface(&outgoing);
    EXPECT_EQ(outgoing, IID_IGong);
}

TEST_F(Objects, SinksMayLeaveWhileTheyAreFired) {
    const auto tower = MakeObject<CTower>();
    std::string heard;
    std::vector<TComPtr<CGong>> sinks;
    for (const char name : {'A', 'B', 'C'}) {
        const auto& sink = sinks.emplace_back(MakeObject<CGong>());
        sink->onRing = [&heard, &sinks, name] {
            heard += name;
            sinks[0]->connection.Detach();
            sinks[1]->connection.Detach();
        };
        sink->connection.Attach(IID_IBell, tower->AsUnknown(), sink.Get());
    }
    tower->bells.Fire([](IBell& bell) { bell.Ring(); });
    EXPECT_EQ(heard, "AC");

    TComPtr<IEnumConnections> connections;
    ASSERT_EQ(tower->bells.Get()->EnumConnections(connections.Put()), S_OK);
    CONNECTDATA left[1];
    ASSERT_EQ(connections->Next(left, nullptr), S_OK);
    EXPECT_EQ(left[0].sink.Get(), sinks[2]->AsUnknown());
    for (const DWORD cookie : {0U, left[0].cookie - 1, 12345U}) {
        EXPECT_EQ(tower->bells.Get()->Unadvise(cookie), MakeResult(0x80040200));
    }
    // The sink's own connection now holds a stale cookie, which its destructor must bear.
    EXPECT_EQ(tower->bells.Get()->Unadvise(left[0].cookie), S_OK);
}

TEST_F(Objects, ASinkThatAttachesAgainWhileItIsFiredIsCalledOnce) {
    const auto tower = MakeObject<CTower>();
    const auto sink = MakeObject<CGong>();
    const auto attach = [&] { sink->connection.Attach(IID_IBell, tower->AsUnknown(), sink.Get()); };
    int rings = 0;
    sink->onRing = [&] {
        if (++rings < 10) attach();
    };
    attach();
    tower->bells.Fire([](IBell& bell) { bell.Ring(); });
    EXPECT_EQ(rings, 1);
}

TEST_F(Objects, AFailingCreatorEmptiesTheLog) {
    ASSERT_EQ(g_Log.Create(), S_OK);
    WmxLogHelper(1, "", "A");
    TComPtr<IUnknown> object;
    EXPECT_EQ(g_failing.CreateInstance(nullptr, IID_IUnknown, object.PutVoid()), E_ABORT);
    EXPECT_EQ(g_Log.Report(), "");
    g_Log.Destroy();
}

TEST_F(Objects, AConnectionKnowsItsSourceAndMayOutliveIt) {
    auto tower = MakeObject<CTower>();
    const auto sink = MakeObject<CGong>();
    CConnection& connection = sink->connection;
    EXPECT_EQ(test::RaisedCode([&] { connection.Attach(IID_ITower, tower->AsUnknown(), sink.Get()); }),
              CONNECT_E_NOCONNECTION);
    EXPECT_EQ(test::RaisedCode([&] { connection.Attach(IID_IBell, tower->AsUnknown(), tower.Get()); }),
              CONNECT_E_CANNOTCONNECT);

    connection.Attach(IID_IBell, tower->AsUnknown(), sink.Get());
    EXPECT_FALSE(connection.Detach(tower->gongs.Get()));
    EXPECT_FALSE(connection.Detach(MakeObject<CTower>()->AsUnknown()));
    EXPECT_TRUE(connection.Detach(tower->AsUnknown()));

    connection.Attach(IID_IBell, tower->AsUnknown(), sink.Get());
    tower.Reset();
    EXPECT_NO_THROW(connection.Detach());
}

}  // namespace
