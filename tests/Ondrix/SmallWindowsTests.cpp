#include <Ondrix/FrameListMessages.h>
#include <Ondrix/PreviewMessages.h>
#include <engine/PlayerControl.h>
#include <helpers/RegistryManager.h>

#include "StageFixture.h"
#include "tree/TreeSelector.h"

namespace {

using namespace platform;
using testing::ElementsAre;

class FrameList : public OndrixFixture {
protected:
    HWND NewFrame(const char* className = kTestWindowClass) {
        const CREATESTRUCT frame{className, "", {1, 2, 3, 4}};
        return FromParam<HWND>(Send(MSDIM_CREATE, 0, &frame));
    }

    HWND After(HWND frame) { return FromParam<HWND>(Send(MSDIM_GETNEXTFRAME, frame)); }

    RECT FirstPlaceWithSavedLeft(DWORD left) {
        EXPECT_EQ((RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "Windows Initialization").Set("left", left), S_OK);
        DestroyWindow(window);
        Open(kFrameListWindowClass, {95, 95});
        return GetWindowRect(NewFrame());
    }
};

TEST_F(FrameList, CascadesFramesAndWalksThemNewestFirst) {
    Open(kFrameListWindowClass, {95, 95});
    const HWND first = NewFrame();
    EXPECT_EQ(NewFrame("unknown"), HWND::None);
    const HWND second = NewFrame();
    const HWND third = NewFrame();
    EXPECT_EQ(GetWindowRect(first), (RECT{40, 40, 1000, 780}));
    EXPECT_EQ(GetWindowRect(second), (RECT{60, 60, 1020, 800}));
    EXPECT_EQ(GetWindowRect(third), (RECT{40, 40, 1000, 780}));
    EXPECT_EQ(Send(MSDIM_GETFIRSTFRAME), ToParam(third));
    EXPECT_THAT((std::vector{After(HWND::None), After(third), After(second), After(first)}),
                ElementsAre(third, second, first, HWND::None));

    const HWND stranger = CreateWindow({kTestWindowClass});
    EXPECT_EQ(After(stranger), HWND::None);
    EXPECT_EQ(Send(MSDIM_DESTROY, stranger), 1);
    EXPECT_EQ(Send(MSDIM_DESTROY, second), 1);
    EXPECT_EQ(Send(MSDIM_GETFRAMECOUNT), 2);
    DestroyWindow(window);
    for (const HWND frame : {first, second, third, stranger}) EXPECT_FALSE(IsWindow(frame));
}

TEST_F(FrameList, StartsAtTheSavedPlaceWhenThatIsInTheWorkArea) {
    EXPECT_EQ(FirstPlaceWithSavedLeft(200), (RECT{200, 40, 1000, 780}));
    EXPECT_EQ(FirstPlaceWithSavedLeft(DWORD(-5)), (RECT{40, 40, 1000, 780}));
}

class Tree : public OndrixFixture {
protected:
    Tree() { Open(kTreeWindowClass, {50, 20}); }

    TreeNode Insert(const tZTreeInsert& insert) { return FromParam<TreeNode>(Send(ZTM_INSERTITEM, 0, &insert)); }

    // In which step of 16 pixels the text of each row starts; -1 for an empty row.
    std::vector<int> Indents(int rows) {
        std::vector<int> indents(rows, -1);
        for (int x = 199; x >= 0; --x) {
            for (int y = 0; y < rows * 16; ++y) {
                if (ClientPixel({x, y}) != kWhite) indents[y / 16] = x / 16;
            }
        }
        return indents;
    }
};

TEST_F(Tree, ShowsEachItemUnderItsParentAfterAResize) {
    const TreeNode scene = Insert({.text = "Images"});
    const TreeNode timers = Insert({.text = "Events"});
    const TreeNode boat = Insert({scene, TreeNode::None, "Boat"});
    const TreeNode harbour = Insert({scene, TreeNode::None, "Harbour"});
    const TreeNode buoy = Insert({scene, boat, "Buoy"});
    Insert({buoy, TreeNode::None, "Bell"});
    ResizeClient({200, 120});
    EXPECT_THAT(Indents(7), ElementsAre(0, 1, 1, 2, 1, 0, -1));

    const auto service = Service<ITreeSelector>(SID_STreeSelector);
    const auto& selector = static_cast<CTreeSelector&>(*service);
    EXPECT_EQ(selector.GetChildItem(scene), boat);
    EXPECT_EQ(selector.GetNextSiblingItem(scene), timers);
    EXPECT_EQ(selector.GetPreviousSiblingItem(harbour), buoy);
    EXPECT_EQ(selector.GetParentItem(buoy), scene);
    EXPECT_EQ(selector.GetItemText(buoy), "Buoy");
    EXPECT_FALSE(Service<ITreeSelector>(IID_ITreeSelector));
}

class FakePlayer final : public TImplements<CComBase, engine::IMemoryProcessOpen2> {
public:
    HRESULT Open(std::unique_ptr<engine::IMemoryProvider> stream, std::uint32_t value) override {
        const std::string bytes(static_cast<const char*>(stream->Allocate(0)), stream->Size(nullptr));
        calls.push_back("open " + bytes + " " + std::to_string(value));
        return E_FAIL;
    }

    HRESULT Stop() override {
        calls.emplace_back("stop");
        return S_OK;
    }

    std::vector<std::string> calls;
};

using Preview = OndrixFixture;

TEST_F(Preview, StartsAndStopsThePlayerAndFailsCleanlyWithoutOne) {
    Open(kPreviewWindowClass, {10, 10});
    const tPreviewStart start{AsBytes("ZRF"), 7};
    const auto player = MakeObject<FakePlayer>();
    EXPECT_EQ(Send(PVM_START, player->AsUnknown(), &start), S_OK);
    EXPECT_EQ(Send(PVM_STOP, player->AsUnknown()), S_OK);
    EXPECT_EQ(Send(PVM_START, player->AsUnknown(), nullptr), E_POINTER);
    EXPECT_THAT(player->calls, ElementsAre("open ZRF 7", "stop"));

    const auto other = MakeObject<CSceneObjectBase>();
    EXPECT_EQ(Send(PVM_START, other->AsUnknown(), &start), E_NOINTERFACE);
    EXPECT_EQ(Send(PVM_STOP, other->AsUnknown()), E_NOINTERFACE);
    EXPECT_EQ(Send(PVM_START, nullptr, &start), E_POINTER);
    EXPECT_EQ(Send(PVM_STOP, nullptr), E_POINTER);
}

}  // namespace
