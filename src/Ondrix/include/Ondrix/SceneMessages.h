#pragma once

#include <platform/WindowMessages.h>

#include <cstdint>
#include <string>

// What a host may ask of a scene window. Records belong to the sender and are used during the call only. Paths are
// opened as they are given, so the host makes them absolute.

// An id, never reused: a stale or foreign one acts as None.
enum class ItemHandle : std::uintptr_t { None };

// Where the background lies along one axis of the scene.
enum class BackgroundPlacement : std::uint16_t { AsGiven, Start, End, Centered, Stretched };

constexpr std::int32_t MakeBackgroundMode(BackgroundPlacement horizontal, BackgroundPlacement vertical) {
    return static_cast<std::int32_t>(horizontal) | static_cast<std::int32_t>(vertical) << 16;
}

constexpr BackgroundPlacement HorizontalPlacementOf(std::int32_t mode) {
    return BackgroundPlacement{static_cast<std::uint16_t>(mode)};
}

constexpr BackgroundPlacement VerticalPlacementOf(std::int32_t mode) {
    return HorizontalPlacementOf(mode >> 16);
}

// A new item. An image's size is in percent of its picture's (negative mirrors it); the background's is in pixels.
struct SCMINSERTSTRUCT {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float width = 100;
    float height = 100;
    std::int32_t zOrder = 0;     // images
    std::int32_t opacity = 100;  // images; percent
    std::string path{};
    std::string rolloverPath{};  // images; empty for none
    std::int32_t mode = 0;       // the background; see MakeBackgroundMode
};

// Which fields of an SCMITEM are read or filled.
inline constexpr UINT SCIF_POSITION = 0x001;
inline constexpr UINT SCIF_SIZE = 0x002;
inline constexpr UINT SCIF_DATA = 0x004;
inline constexpr UINT SCIF_PATH = 0x008;  // set only
inline constexpr UINT SCIF_OPACITY = 0x010;
inline constexpr UINT SCIF_RECT = 0x020;
inline constexpr UINT SCIF_FILESIZE = 0x040;      // get only; both pictures
inline constexpr UINT SCIF_TYPE = 0x080;          // get only; both pictures
inline constexpr UINT SCIF_ROLLOVERPATH = 0x100;  // set only
inline constexpr UINT SCIF_MODE = 0x200;          // images have none and report 0
inline constexpr UINT SCIF_ALL = 0xFFFFFFFF;

struct SCMITEM {
    ItemHandle item = ItemHandle::None;
    UINT mask = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float width = 0;  // as in SCMINSERTSTRUCT
    float height = 0;
    std::int32_t opacity = 0;
    RECT rect{};              // scene pixels; mirrored when the item is
    std::uintptr_t data = 0;  // the host's own
    std::string path{};
    std::string rolloverPath{};
    std::int32_t fileSize = 0;
    std::string type{};  // the file's extension in capitals
    std::int32_t rolloverFileSize = 0;
    std::string rolloverType{};
    std::int32_t mode = 0;
};

enum class ItemWalk : std::uintptr_t { First, Last, Next, Previous };  // from the bottom of the z-order
enum class RulerMetric : std::int32_t { Pixels, Percent };
enum class Alignment : std::int32_t { Left = 1, Right, Top, Bottom };
enum class Spacing : std::int32_t { Vertical, Horizontal };
enum class ItemLimit : std::uintptr_t { Lower, Upper };

// ZoomOut is only ever temporary, while Control is held in ZoomIn.
enum class eSceneMode : std::int32_t { Move, Resize, Scroll, Rollover, ZoomIn, ZoomOut };

enum class SceneScroll : std::int32_t {
    Home = 1,
    End,
    PageUp,
    PageDown,
    PageLeft,
    PageRight,
    StepUp,
    StepDown,
    StepLeft,
    StepRight,
};

// clang-format off
//             message                                 wParam            lParam              answer
inline constexpr UINT SCM_SETSCENESIZE          = 0x1400;  // -                 const SIZE*         1, even after a failure
inline constexpr UINT SCM_GETSCENESIZE          = 0x1401;  // -                 SIZE*               1
inline constexpr UINT SCM_INSERTITEM            = 0x1402;  // repaint           SCMINSERTSTRUCT*    item; deselects all
inline constexpr UINT SCM_SETITEM               = 0x1403;  // repaint           const SCMITEM*      whether there is the item
inline constexpr UINT SCM_GETITEM               = 0x1404;  // -                 SCMITEM*            whether there is the item
inline constexpr UINT SCM_DELETEITEM            = 0x1405;  // repaint           item                1
inline constexpr UINT SCM_SETITEMFOCUS          = 0x1406;  // item              -                   0
inline constexpr UINT SCM_SETSELITEM            = 0x1407;  // item              select              0
inline constexpr UINT SCM_HITTEST               = 0x1408;  // item to go below  client point        visible item hit
inline constexpr UINT SCM_HITITEM               = 0x1409;  // item              client point        whether it is hit
inline constexpr UINT SCM_MOVEITEM              = 0x140A;  // item              z-order             1
inline constexpr UINT SCM_GETUPPEROVERLAYITEM   = 0x140B;  // item              -                   nearest image over it
inline constexpr UINT SCM_GETLOWEROVERLAYITEM   = 0x140C;  // item              -                   nearest image under it
inline constexpr UINT SCM_ENUMITEM              = 0x140D;  // ItemWalk          item                item
inline constexpr UINT SCM_GETSELITEMCOUNT       = 0x140E;  // -                 -                   count
inline constexpr UINT SCM_SETREDRAW             = 0x140F;  // allow; it nests   -                   0
inline constexpr UINT SCM_SETSCENEBG            = 0x1410;  // SCMINSERTSTRUCT*  -                   item; later, whether it loads
inline constexpr UINT SCM_GETFIRSTSELITEM       = 0x1411;  // -                 -                   item selected last
inline constexpr UINT SCM_GETNEXTSELITEM        = 0x1412;  // item              -                   item selected before it
inline constexpr UINT SCM_UNSELALLITEM          = 0x1413;  // -                 -                   0
inline constexpr UINT SCM_ISSELITEM             = 0x1414;  // item              -                   whether it is selected
inline constexpr UINT SCM_MOVEITEMONITEM        = 0x1415;  // item              target item         1
inline constexpr UINT SCM_MOVEITEMUNDERITEM     = 0x1416;  // item              target item         1
inline constexpr UINT SCM_GETITEMZORDER         = 0x1417;  // item              -                   z-order
inline constexpr UINT SCM_GETERROR              = 0x1418;  // uint32_t* length  std::string*        0; either may be null
inline constexpr UINT SCM_SETZOOMFACTOR         = 0x1419;  // -                 const float*        whether it was accepted
inline constexpr UINT SCM_GETZOOMFACTOR         = 0x1420;  // -                 float*              1
inline constexpr UINT SCM_SETRULERMETRIC        = 0x142A;  // -                 RulerMetric         whether it is one
inline constexpr UINT SCM_GETRULERMETRIC        = 0x142B;  // -                 RulerMetric*        1
inline constexpr UINT SCM_ENABLERULER           = 0x142C;  // show              -                   1
inline constexpr UINT SCM_SETMODE               = 0x142D;  // eSceneMode        -                   1
inline constexpr UINT SCM_GETBMPCOORDS          = 0x142E;  // -                 POINT*, in place    1
inline constexpr UINT SCM_DELALLGUIDES          = 0x142F;  // -                 -                   1
inline constexpr UINT SCM_SHOWITEM              = 0x1430;  // show              item                1
inline constexpr UINT SCM_SHOWBACKGROUND        = 0x1431;  // show              -                   1
inline constexpr UINT SCM_SETGUIDESCOLOR        = 0x1432;  // -                 COLORREF            1
inline constexpr UINT SCM_SHOWGUIDES            = 0x1433;  // show              -                   1
inline constexpr UINT SCM_KILLBGTHREAD          = 0x1434;  // -                 -                   1; loaders end by themselves
inline constexpr UINT SCM_GETBACKGROUNDTYPE     = 0x1435;  // -                 std::string*        1
inline constexpr UINT SCM_SCENESCROLL           = 0x1436;  // -                 SceneScroll         1
inline constexpr UINT SCM_ALIGNITEMS            = 0x1437;  // -                 Alignment           1
inline constexpr UINT SCM_GETITEMFOCUS          = 0x1438;  // -                 -                   item
inline constexpr UINT SCM_SETSELCOLOR           = 0x1439;  // -                 COLORREF            1
inline constexpr UINT SCM_SETSELRECTSHADOWCOLOR = 0x143A;  // -                 COLORREF            1
inline constexpr UINT SCM_CHECKITEMSDATE        = 0x143B;  // -                 -                   1; reloads changed files
inline constexpr UINT SCM_SETITEMLIMITS         = 0x143C;  // ItemLimit         const SCMITEM*      1; x holds the z-order
inline constexpr UINT SCM_SPACEITEMS            = 0x143D;  // Spacing           gap in pixels       1
inline constexpr UINT SCM_ISSELBGITEM           = 0x143E;  // -                 -                   whether it is selected
inline constexpr UINT SCM_SETSELBGCOLOR         = 0x143F;  // -                 COLORREF            1
inline constexpr UINT SCM_SETGRIDSIZE           = 0x1440;  // -                 pixels; 0 for none  1
inline constexpr UINT SCM_SETGRIDCOLORS         = 0x1441;  // COLORREF          COLORREF            1
inline constexpr UINT SCM_SETRULERSCOLORS       = 0x1442;  // background        text COLORREF       1
inline constexpr UINT SCM_ISBGITEM              = 0x1443;  // -                 item                whether it is the background
inline constexpr UINT SCM_SETBGCOLOR            = 0x1444;  // COLORREF          -                   1; ignores SCM_SETREDRAW
inline constexpr UINT SCM_SETSCENEAREACOLOR     = 0x1445;  // -                 COLORREF            1
// clang-format on
