#pragma once

#include <Ondrix/SceneMessages.h>

#include <cstdint>

// A scene window reports edits by sending WM_NOTIFY to itself, where the host's subclass hook takes them. lParam is a
// const NMHDR*, to be cast down (static_cast) to the record of its code. Every record belongs to the sender and is
// valid during the call only. What ends a drag is sent while the capture is still held, and names the items that the
// drag has changed and that still exist, whatever is selected by then.

inline constexpr UINT SCMN_MOVEITEMS = 0;        // SCMNITEMS: moved, aligned or spaced
inline constexpr UINT SCMN_ZMOVEITEMS = 1;       // SCMNITEMS: a z-order drag ended
inline constexpr UINT SCMN_SCALEITEMS = 2;       // SCMNITEMS: `opacity` holds 1 when the sizes were clamped, else 0
inline constexpr UINT SCMN_CLICKITEM = 3;        // SCMNCLICKITEM: right click
inline constexpr UINT SCMN_DBLCLICKITEM = 4;     // SCMNCLICKITEM: left double click
inline constexpr UINT SCMN_CLICKBACKGROUND = 5;  // SCMNCLICK: a click or band on the scene area ended
inline constexpr UINT SCMN_DBLCLKRULER = 6;      // NMHDR: with Control held
inline constexpr UINT SCMN_ZORDERCHANGING = 7;  // SCMNITEMS: a live value; count 0 closes, and still points at a record
inline constexpr UINT SCMN_LOADINGBGOVER = 8;   // NMHDR: idFrom is 1 when it failed (see SCM_GETERROR), else 0
inline constexpr UINT SCMN_OPACITYCHANGE = 9;   // SCMNITEMS
inline constexpr UINT SCMN_SELCHANGED = 10;     // reserved; never sent
inline constexpr UINT SCMN_UNSELECTALLITEMS = 11;  // reserved; never sent
inline constexpr UINT SCMN_ZOOMSCENE = 12;         // SCMNZOOM: the receiver sets the zoom before it returns

// An item with every field filled.
struct SCMNITEM : SCMITEM {
    std::int32_t zOrder = 0;
};

struct SCMNITEMS : NMHDR {
    std::uint32_t count = 0;
    const SCMNITEM* items = nullptr;
};

struct SCMNCLICK : NMHDR {
    UINT flags = 0;  // MK flags: what is held, and the button that clicked
    POINT clientPoint{};
    POINT scenePoint{};
};

struct SCMNCLICKITEM : SCMNCLICK {
    SCMITEM item{};
};

enum class ZoomAction : std::int32_t { In, Out, ByFactor };

struct SCMNZOOM : NMHDR {
    ZoomAction action = ZoomAction::In;
    float factor = 0;  // ByFactor: relative to the present zoom
};
