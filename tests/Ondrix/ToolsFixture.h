#pragma once

#include "Gesture.h"
#include "StageFixture.h"
#include "manipulators/ManipulatorInterfaces.h"
#include "rulers/RulerInterfaces.h"

// A stage with one picture, `a`, of 100 x 50 at scene (100, 100): client (180, 160) to (280, 210).
class ToolsFixture : public StageFixture {
protected:
    static constexpr RECT kA{100, 100, 200, 150};
    static constexpr POINT kOnA{190, 170};
    static constexpr POINT kOnGround{90, 70};

    // However a gesture ends, it holds nothing afterwards.
    Gesture User() {
        return Gesture(window, [this] {
            EXPECT_EQ(platform::GetCapture(), HWND::None);
            EXPECT_EQ(redrawLocks, 0);
            EXPECT_TRUE(CModeLock(*Service<IModeManager>())) << "the mode is still locked";
        });
    }

    eSceneMode Mode() const { return Service<IModeManager>()->GetMode(); }
    platform::Cursor ShownCursor() const { return platform::GetCursor(window); }
    TComPtr<IGuideMgr> Guides() const { return Service<IGuideMgr>(); }
    void MoveTo(ItemHandle item, POINT position) { SetItem({item, SCIF_POSITION, position.x, position.y}); }

    std::vector<UINT> TakeCodes() {
        std::vector<UINT> codes;
        for (const Notification& notification : std::exchange(notifications, {})) codes.push_back(notification.code);
        return codes;
    }

    // In client coordinates, as a gesture's points are.
    COLORREF WindowPixel(POINT point) const {
        return platform::GetWindowDC(window).GetPixel(point + platform::GetClientArea(window).TopLeft());
    }

    // All that the window shows, rulers included.
    std::vector<COLORREF> Picture() const {
        const platform::WindowDc dc = platform::GetWindowDC(window);
        std::vector<COLORREF> pixels;
        for (LONG y = 0; y < dc.ClipRect().bottom; ++y) {
            for (LONG x = 0; x < dc.ClipRect().right; ++x) pixels.push_back(dc.GetPixel({x, y}));
        }
        return pixels;
    }

    const ItemHandle a = Insert(kA);
};
