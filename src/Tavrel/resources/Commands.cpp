#include <platform/Tables.h>

#include <algorithm>
#include <array>

#include "resources/Tables.h"

namespace {

// clang-format off
constexpr tCommand kCommands[] = {
    // id                        picture             status bar                                       tool tip
    {ID_FILE_NEW,                "new",              "Create a new scene",                            "New"},
    {ID_FILE_OPEN,               "open",             "Open an existing scene",                        "Open"},
    {ID_FILE_SAVE,               "save",             "Save the scene",                                "Save"},
    {ID_FILE_SAVE_AS,            "save-as",          "Save the scene under a new name",               "Save as"},
    {ID_FILE_CLOSE,              "close",            "Close the scene",                               "Close"},
    {ID_APP_EXIT,                "quit",             "Close every scene and quit",                    "Quit"},
    {ID_EDIT_UNDO,               "undo",             "Undo the last change",                          "Undo"},
    {ID_EDIT_REDO,               "redo",             "Redo the change that was undone",               "Redo"},
    {ID_EDIT_DELETE,             "delete",           "Delete the selected objects",                   "Delete"},
    {ID_OBJECT_PROPERTIES,       "properties",       "Edit the properties of the selected object",    "Properties"},
    {ID_OBJECT_EVENTS,           "event",            "Edit the events of the selected object",        "Events"},
    {ID_OBJECT_SELECTOR,         nullptr,            "Choose among the objects under the pointer",    "Selector"},
    {ID_EDIT_EXTERNAL,           nullptr,            "Save the scene and edit its markup elsewhere",  "Edit outside"},
    {ID_INSERT_IMAGE,            "image",            "Add an image to the scene",                     "Image"},
    {ID_INSERT_TIMER,            "timer",            "Add a timer to the scene",                      "Timer"},
    {ID_INSERT_BACKGROUND_EVENT, "background-event", "Add a background event to the scene",           "Background event"},
    {ID_INSERT_BROWSER_EVENT,    "browser-event",    "Add a browser event to the scene",              "Browser event"},
    {ID_INSERT_BACKGROUND,       "background",       "Set the background of the scene",               "Background"},
    {ID_MODE_MOVE,               "mode-move",        "Select and move objects",                       "Move"},
    {ID_MODE_RESIZE,             "mode-resize",      "Resize objects",                                "Resize"},
    {ID_MODE_SCROLL,             "mode-scroll",      "Scroll the stage by dragging it",               "Hand"},
    {ID_MODE_ROLLOVER,           "mode-rollover",    "Try the rollover pictures",                     "Rollover"},
    {ID_MODE_ZOOM,               "mode-zoom",        "Click to zoom in, Ctrl+click to zoom out",      "Zoom"},
    {ID_VIEW_ZOOM_OUT,           "zoom-out",         "Show the scene smaller",                        "Zoom out"},
    {ID_VIEW_ZOOM_IN,            "zoom-in",          "Show the scene larger",                         "Zoom in"},
    {ID_VIEW_ZOOM_ACTUAL,        "zoom-actual",      "Show the scene at its actual size",             "Actual size"},
    {ID_VIEW_RULERS,             "rulers",           "Show or hide the rulers",                       "Rulers"},
    {ID_VIEW_GUIDES,             "guides",           "Show or hide the guides",                       "Guides"},
    {ID_VIEW_ZOOM_LEVEL,         nullptr,            "Zoom level",                                    "Zoom level"},
    {ID_VIEW_ZOOM_SLIDER,        nullptr,            "Slide to zoom",                                 "Zoom"},
    {ID_SCENE_VALIDATE,          "validate",         "Compile the scene and list its errors",         "Validate"},
    {ID_SCENE_EXPORT,            "export",           "Compile the scene into a stream file",          "Export stream"},
    {ID_ALIGN_LEFT,              "align-left",       "Align the left edges of the selection",         "Align left"},
    {ID_ALIGN_RIGHT,             "align-right",      "Align the right edges of the selection",        "Align right"},
    {ID_ALIGN_TOP,               "align-top",        "Align the top edges of the selection",          "Align top"},
    {ID_ALIGN_BOTTOM,            "align-bottom",     "Align the bottom edges of the selection",       "Align bottom"},
    {ID_SPACE_VERTICAL,          "space-vertical",   "Space the selection from top to bottom",        "Space vertically"},
    {ID_SPACE_HORIZONTAL,        "space-horizontal", "Space the selection from left to right",        "Space horizontally"},
    {ID_SPACE_VALUE,             nullptr,            "Space value",                                   "Space value in pixels"},
};

constexpr UINT kMainBar[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR,
    ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_DELETE, ID_SEPARATOR,
    ID_OBJECT_PROPERTIES, ID_OBJECT_EVENTS, ID_SEPARATOR,
    ID_SCENE_VALIDATE, ID_SCENE_EXPORT,
};
constexpr UINT kInsertBar[] = {
    ID_INSERT_IMAGE, ID_INSERT_BACKGROUND, ID_INSERT_TIMER, ID_INSERT_BACKGROUND_EVENT, ID_INSERT_BROWSER_EVENT,
};
constexpr UINT kModeBar[] = {ID_MODE_MOVE, ID_MODE_RESIZE, ID_MODE_SCROLL, ID_MODE_ROLLOVER, ID_MODE_ZOOM};
constexpr UINT kLayoutBar[] = {
    ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_SEPARATOR,
    ID_SPACE_HORIZONTAL, ID_SPACE_VERTICAL, ID_SPACE_VALUE,
};
constexpr UINT kViewBar[] = {
    ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_SLIDER, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_LEVEL, ID_VIEW_ZOOM_ACTUAL, ID_SEPARATOR,
    ID_VIEW_RULERS, ID_VIEW_GUIDES,
};
// clang-format on

constexpr auto kAllCommands = [] {
    std::array<UINT, std::size(kCommands)> ids{};
    std::transform(std::begin(kCommands), std::end(kCommands), ids.begin(), [](const tCommand& row) { return row.id; });
    return ids;
}();

constexpr tToolBar kToolBars[] = {
    {IDR_MAIN_BAR, "Standard", kMainBar}, {IDR_INSERT_BAR, "Insert", kInsertBar},
    {IDR_MODE_BAR, "Tools", kModeBar},    {IDR_LAYOUT_BAR, "Layout", kLayoutBar},
    {IDR_VIEW_BAR, "View", kViewBar},     {IDR_ALL_COMMANDS, "Commands", kAllCommands},
};

}  // namespace

const tCommand* FindCommand(UINT id) {
    return platform::FindRowById(kCommands, id);
}

const tToolBar* FindToolBar(UINT id) {
    return platform::FindRowById(kToolBars, id);
}
