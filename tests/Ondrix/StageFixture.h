#pragma once

#include <Ondrix/Ondrix.h>
#include <Ondrix/SceneNotifications.h>
#include <platform/Interfaces.h>
#include <support/Files.h>
#include <support/windows/ManualDesktop.h>

#include <gmock/gmock.h>

#include <vector>

inline constexpr COLORREF kRed = platform::MakeColor(255, 0, 0);
inline constexpr COLORREF kGreen = platform::MakeColor(0, 255, 0);
inline constexpr COLORREF kBlue = platform::MakeColor(0, 0, 255);

// Writes a picture of one colour to the scratch folder, in the format of its extension, and returns its path.
std::string WritePicture(std::string_view name, SIZE size, COLORREF color);

// The library's classes, registered for the length of a test, on a desktop with a manual clock.
class OndrixFixture : public testing::Test {
protected:
    OndrixFixture() { InitWindowClass(); }
    ~OndrixFixture() override;

    // Creates `window`, with a client area of that size.
    void Open(const char* className, SIZE client, platform::SubclassHook hook = {});
    void ResizeClient(SIZE client);

    template <class W = WPARAM, class L = LPARAM>
    LRESULT Send(UINT message, W wParam = {}, L lParam = {}) {
        return platform::SendMessage(window, message, wParam, lParam);
    }

    COLORREF ClientPixel(POINT point) const { return platform::GetDC(window).GetPixel(point); }

    // An interface of one of the window's parts.
    template <class I>
    TComPtr<I> Service(const GUID& service = I::kId) const {
        return FindService<I>(WindowObject(), service);
    }

    test::ManualDesktop desktop;
    HWND window = HWND::None;

private:
    IUnknown* WindowObject() const;
};

// A deep copy of a WM_NOTIFY record.
struct Notification : NMHDR {
    std::uint32_t count = 0;      // of SCMNITEMS
    std::vector<SCMNITEM> items;  // those records, or the clicked item
    SCMNCLICK click;
    SCMNZOOM zoom;
};

// A scene window with a white scene of 640 x 480 in a client area of 800 x 600, so that it starts at client (80, 60).
class StageFixture : public OndrixFixture {
protected:
    static constexpr POINT kSceneOrigin{80, 60};

    StageFixture();
    ~StageFixture() override { platform::DestroyWindow(window); }

    template <class W = WPARAM, class L = LPARAM>
    ItemHandle AskItem(UINT message, W wParam = {}, L lParam = {}) {
        return platform::FromParam<ItemHandle>(Send(message, wParam, lParam));
    }

    void SetSceneSize(SIZE size) { Send(SCM_SETSCENESIZE, 0, &size); }
    bool SetZoom(float zoom) { return Send(SCM_SETZOOMFACTOR, 0, &zoom) != 0; }
    ItemHandle Insert(const SCMINSERTSTRUCT& record) { return AskItem(SCM_INSERTITEM, true, &record); }
    // A red picture at its own size.
    ItemHandle Insert(const RECT& rect, LONG zOrder = 0);
    // Without a file, so nothing is loaded.
    ItemHandle InsertBackground(const RECT& rect = {0, 0, 640, 480});
    void Select(std::initializer_list<ItemHandle> items);
    void SetItem(const SCMITEM& record) { EXPECT_EQ(Send(SCM_SETITEM, true, &record), 1); }

    SCMITEM GetItem(ItemHandle item);
    RECT RectOf(ItemHandle item) { return GetItem(item).rect; }
    // From the bottom up.
    std::vector<ItemHandle> Items();
    // The item selected last comes first.
    std::vector<ItemHandle> Selection();
    POINT ToScene(POINT client);
    POINT ScrollPosition() const;
    // What the window shows there while the scene is not zoomed.
    COLORREF ScenePixel(POINT point) const { return ClientPixel(point + kSceneOrigin); }

    std::vector<Notification> notifications;
    std::function<void(const Notification&)> onNotify;  // the host's answer
    int paints = 0;
    int redrawLocks = 0;

private:
    void Record(const NMHDR& header);
};
