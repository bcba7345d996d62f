// The numbers by which the library's commands, strings, pictures, toolbars and menus are looked up. The tables that
// they index are in resources/.
#pragma once

#include <platform/WindowMessages.h>

// Commands. Each has a row in resources/Commands.cpp, with its picture and its prompt.
enum : UINT {
    ID_SEPARATOR = 0,

    ID_FILE_NEW = 40001,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    ID_FILE_SAVE_AS,
    ID_FILE_CLOSE,
    ID_APP_EXIT,
    ID_EDIT_UNDO,
    ID_EDIT_REDO,
    ID_EDIT_DELETE,
    ID_OBJECT_PROPERTIES,
    ID_OBJECT_EVENTS,
    ID_INSERT_IMAGE,
    ID_INSERT_TIMER,
    ID_INSERT_BACKGROUND_EVENT,
    ID_INSERT_BROWSER_EVENT,
    ID_INSERT_BACKGROUND,
    ID_MODE_MOVE,
    ID_MODE_RESIZE,
    ID_MODE_SCROLL,
    ID_MODE_ROLLOVER,
    ID_MODE_ZOOM,
    ID_OBJECT_SELECTOR,
    ID_EDIT_EXTERNAL,

    ID_VIEW_ZOOM_OUT = 40025,
    ID_VIEW_ZOOM_IN,
    ID_VIEW_ZOOM_ACTUAL,
    ID_VIEW_RULERS,
    ID_VIEW_GUIDES,
    ID_VIEW_ZOOM_LEVEL = 40034,
    ID_VIEW_ZOOM_SLIDER = 40038,

    ID_SCENE_VALIDATE = 40100,
    ID_SCENE_EXPORT,

    ID_ALIGN_LEFT = 40140,
    ID_ALIGN_RIGHT,
    ID_ALIGN_TOP,
    ID_ALIGN_BOTTOM,
    ID_SPACE_VERTICAL,
    ID_SPACE_HORIZONTAL,
    ID_SPACE_VALUE = 40149,
};

// Toolbars (resources/Commands.cpp) and menus (resources/Menus.cpp).
enum : UINT {
    IDR_MAIN_BAR = 105,
    IDR_INSERT_BAR = 106,
    IDR_MODE_BAR = 107,
    IDR_LAYOUT_BAR = 108,
    IDR_VIEW_BAR = 109,
    IDR_ALL_COMMANDS = 110,  // never shown: it lends the menus their pictures

    IDR_SCENE_MENU = 347,
    IDR_SCENE_POPUPS = 349,
};

// The sub-menus of IDR_SCENE_POPUPS.
enum : int { kListObjectPopup, kStagePopup, kStageObjectPopup, kListPopup };

// Icons and bitmaps (resources/Pictures.cpp).
enum : UINT {
    IDI_CORVATH = 128,
    IDB_EVENT_ITEMS = 132,  // twenty 16 x 16 cells, in pairs of normal and selected
    IDB_CLOCK = 143,

    IDI_CURSOR_CROSS = 261,
    IDI_CURSOR_TEXT = 262,
    IDI_CURSOR_HAND = 263,
    IDI_CURSOR_FORBIDDEN = 264,
    IDI_CURSOR_SIZE_ALL = 265,
    IDI_CURSOR_SIZE_NS = 266,
    IDI_CURSOR_SIZE_WE = 267,
    IDI_CURSOR_SIZE_NESW = 268,
    IDI_CURSOR_SIZE_NWSE = 269,
    IDI_CURSOR_UP_ARROW = 270,
    IDI_CURSOR_ARROW = 271,
    IDI_CURSOR_HELP = 272,
    IDI_CURSOR_WORKING = 273,
    IDI_CURSOR_WAIT = 274,
    IDI_BROWSE = 275,
    IDI_BROWSE_FOCUSED = 281,

    IDI_STAGE = 400,
    IDI_MARKUP,
    IDI_ERROR,
    IDI_WARNING,
    IDI_INFORMATION,
    IDI_QUESTION,
    IDI_SUCCESS,
};

// The hidable confirmations. The string with the same number is the key under which the user's choice is kept.
enum : UINT {
    IDD_REALLY_QUIT = 130,
    IDD_SAVE_BEFORE_EXTERNAL_EDIT = 348,
    IDD_WARN_UPDATE_ZEML_VERSION = 355,
    IDD_REALLY_DELETE_MRU = 1000,
};

// Strings (resources/Strings.cpp).
enum : UINT {
    IDS_BYTES = 32818,
    IDS_KILOBYTES = 32819,
    IDS_MEGABYTES = 32820,
    IDS_GIGABYTES = 32821,
    IDS_DONT_WARN_AGAIN = 57638,
    IDS_OPEN_SCENE = 59140,
    IDS_SAVE_SCENE = 59141,
    IDS_EXPORT_STREAM = 59142,
    IDS_OPEN_IMAGE = 59146,
    IDS_ERROR_CAPTION = 61466,
    IDS_OPEN_VIDEO = 61476,
    IDS_AMPERSAND_IN_FILE_NAME = 61478,
};

// How a picture is drawn: at rest, under the mouse or selected, and out of use.
enum class Look : UINT { Normal, Hot, Disabled };

inline constexpr UINT kStripIdStep = 0x10000;

// Every toolbar has three bitmap strips, with one cell for each of its buttons.
constexpr UINT StripId(UINT toolBarId, Look look) {
    return toolBarId + kStripIdStep * (static_cast<UINT>(look) + 1);
}
