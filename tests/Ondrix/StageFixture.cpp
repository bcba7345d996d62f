#include "StageFixture.h"

#include <support/media/Media.h>

#include "framework/WinProc.h"

std::string WritePicture(std::string_view name, SIZE size, COLORREF color) {
    return test::WritePicture(test::ScratchPath(name), size.cx, size.cy, {platform::ToPixel(color)});
}

OndrixFixture::~OndrixFixture() {
    platform::DestroyWindow(window);
    UninitWindowClass();
}

void OndrixFixture::Open(const char* className, SIZE client, platform::SubclassHook hook) {
    window = platform::CreateWindow({className, "", MakeRect(client)}, std::move(hook));
    ASSERT_NE(window, HWND::None);
    ResizeClient(client);
}

// Scroll bars, when they have a thickness, are taken from that size.
void OndrixFixture::ResizeClient(SIZE client) {
    const POINT corner = MakeRect(platform::GetClientArea(window).TopLeft(), client).BottomRight();
    platform::MoveWindow(window, MakeRect(POINT{}, corner));
    platform::DispatchPending();
}

IUnknown* OndrixFixture::WindowObject() const {
    return CWinProc::FromHandle(window)->GetInterface(IID_IUnknown);
}

StageFixture::StageFixture() {
    Open(kSceneWindowClass, {800, 600},
         [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
             if (message == WM_PAINT) ++paints;
             if (message == SCM_SETREDRAW) redrawLocks += wParam ? -1 : 1;
             if (message == WM_NOTIFY) Record(*platform::FromParam<const NMHDR*>(lParam));
             return std::nullopt;
         });
    SetSceneSize({640, 480});
    Send(SCM_SETBGCOLOR, platform::kWhite);
}

void StageFixture::Record(const NMHDR& header) {
    Notification copy{header};
    switch (header.code) {
        case SCMN_DBLCLKRULER:
        case SCMN_LOADINGBGOVER: break;
        case SCMN_ZOOMSCENE: copy.zoom = static_cast<const SCMNZOOM&>(header); break;
        case SCMN_CLICKITEM:
        case SCMN_DBLCLICKITEM: copy.items = {{static_cast<const SCMNCLICKITEM&>(header).item}}; [[fallthrough]];
        case SCMN_CLICKBACKGROUND: copy.click = static_cast<const SCMNCLICK&>(header); break;
        default: {
            const auto& record = static_cast<const SCMNITEMS&>(header);
            copy.count = record.count;
            // A count of 0 still points at one record.
            copy.items.assign(record.items, record.items + std::max(record.count, 1U));
        }
    }
    notifications.push_back(copy);
    if (onNotify) onNotify(copy);
}

ItemHandle StageFixture::Insert(const RECT& rect, LONG zOrder) {
    return Insert(
        {.x = rect.left, .y = rect.top, .zOrder = zOrder, .path = WritePicture("red.png", rect.Size(), kRed)});
}

ItemHandle StageFixture::InsertBackground(const RECT& rect) {
    const SCMINSERTSTRUCT record{rect.left, rect.top, float(rect.Width()), float(rect.Height())};
    return AskItem(SCM_SETSCENEBG, &record);
}

void StageFixture::Select(std::initializer_list<ItemHandle> items) {
    Send(SCM_UNSELALLITEM);
    for (const ItemHandle item : items) Send(SCM_SETSELITEM, item, true);
}

SCMITEM StageFixture::GetItem(ItemHandle item) {
    SCMITEM record{item, SCIF_ALL};
    EXPECT_EQ(Send(SCM_GETITEM, 0, &record), 1);
    return record;
}

std::vector<ItemHandle> StageFixture::Items() {
    std::vector<ItemHandle> items;
    for (auto item = AskItem(SCM_ENUMITEM, ItemWalk::First); item != ItemHandle::None;
         item = AskItem(SCM_ENUMITEM, ItemWalk::Next, item)) {
        items.push_back(item);
    }
    return items;
}

std::vector<ItemHandle> StageFixture::Selection() {
    std::vector<ItemHandle> items;
    for (auto item = AskItem(SCM_GETFIRSTSELITEM); item != ItemHandle::None; item = AskItem(SCM_GETNEXTSELITEM, item)) {
        items.push_back(item);
    }
    EXPECT_EQ(Send(SCM_GETSELITEMCOUNT), std::ssize(items));
    return items;
}

POINT StageFixture::ToScene(POINT client) {
    Send(SCM_GETBMPCOORDS, 0, &client);
    return client;
}

POINT StageFixture::ScrollPosition() const {
    using platform::Bar;
    return {GetScrollBar(window, Bar::Horizontal).pos, GetScrollBar(window, Bar::Vertical).pos};
}
