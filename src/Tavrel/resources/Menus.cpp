#include <platform/Tables.h>

#include "resources/Tables.h"

namespace {

// clang-format off
constexpr tMenuEntry kSceneMenu[] = {
    {0, "&File"},
        {1, "&New\tCtrl+N",                 ID_FILE_NEW},
        {1, "&Open...\tCtrl+O",             ID_FILE_OPEN},
        {1, "&Save\tCtrl+S",                ID_FILE_SAVE},
        {1, "Save &as...\tCtrl+Shift+S",    ID_FILE_SAVE_AS},
        {1},
        {1, "&Validate\tF7",                ID_SCENE_VALIDATE},
        {1, "&Export stream...\tCtrl+E",    ID_SCENE_EXPORT},
        {1},
        {1, "&Close\tCtrl+W",               ID_FILE_CLOSE},
        {1, "&Quit\tCtrl+Q",                ID_APP_EXIT},
    {0, "&Edit"},
        {1, "&Undo\tCtrl+Z",                ID_EDIT_UNDO},
        {1, "&Redo\tCtrl+Y",                ID_EDIT_REDO},
        {1},
        {1, "&Delete\tDel",                 ID_EDIT_DELETE},
        {1},
        {1, "&Properties...\tAlt+Return",   ID_OBJECT_PROPERTIES},
        {1, "&Events...\tCtrl+Return",      ID_OBJECT_EVENTS},
        {1},
        {1, "Edit the &markup outside...\tCtrl+M", ID_EDIT_EXTERNAL},
    {0, "&View"},
        {1, "Zoom &in\tCtrl++",             ID_VIEW_ZOOM_IN},
        {1, "Zoom &out\tCtrl+-",            ID_VIEW_ZOOM_OUT},
        {1, "&Actual size\tCtrl+0",         ID_VIEW_ZOOM_ACTUAL},
        {1},
        {1, "&Rulers\tCtrl+R",              ID_VIEW_RULERS},
        {1, "&Guides\tCtrl+G",              ID_VIEW_GUIDES},
    {0, "&Insert"},
        {1, "&Image...\tCtrl+I",            ID_INSERT_IMAGE},
        {1, "&Background...\tCtrl+B",       ID_INSERT_BACKGROUND},
        {1, "&Timer...\tCtrl+T",            ID_INSERT_TIMER},
        {1, "Background &event...",         ID_INSERT_BACKGROUND_EVENT},
        {1, "B&rowser event...",            ID_INSERT_BROWSER_EVENT},
    {0, "&Layout"},
        {1, "&Align"},
            {2, "&Left",                    ID_ALIGN_LEFT},
            {2, "&Right",                   ID_ALIGN_RIGHT},
            {2, "&Top",                     ID_ALIGN_TOP},
            {2, "&Bottom",                  ID_ALIGN_BOTTOM},
        {1, "&Space"},
            {2, "&Horizontally",            ID_SPACE_HORIZONTAL},
            {2, "&Vertically",              ID_SPACE_VERTICAL},
    {0, "&Tools"},
        {1, "&Move\tCtrl+1",                ID_MODE_MOVE},
        {1, "&Resize\tCtrl+2",              ID_MODE_RESIZE},
        {1, "&Hand\tCtrl+3",                ID_MODE_SCROLL},
        {1, "R&ollover\tCtrl+4",            ID_MODE_ROLLOVER},
        {1, "&Zoom\tCtrl+5",                ID_MODE_ZOOM},
};

constexpr tMenuEntry kScenePopups[] = {
    {0, "Object"},
        {1, "&Properties...\tAlt+Return",   ID_OBJECT_PROPERTIES},
        {1, "&Events...\tCtrl+Return",      ID_OBJECT_EVENTS},
        {1},
        {1, "&Delete\tDel",                 ID_EDIT_DELETE},
    {0, "Stage"},
        {1, "Insert &image...",             ID_INSERT_IMAGE},
        {1, "&Background...",               ID_INSERT_BACKGROUND},
        {1},
        {1, "&Rulers",                      ID_VIEW_RULERS},
        {1, "&Guides",                      ID_VIEW_GUIDES},
    {0, "Object on the stage"},
        {1, "&Properties...\tAlt+Return",   ID_OBJECT_PROPERTIES},
        {1, "&Events...\tCtrl+Return",      ID_OBJECT_EVENTS},
        {1, "&Select under pointer...",     ID_OBJECT_SELECTOR},
        {1},
        {1, "Insert &image...",             ID_INSERT_IMAGE},
        {1, "&Delete\tDel",                 ID_EDIT_DELETE},
    {0, "List"},
        {1, "Insert &image...",             ID_INSERT_IMAGE},
        {1, "Insert &timer...",             ID_INSERT_TIMER},
        {1, "Insert background &event...",  ID_INSERT_BACKGROUND_EVENT},
        {1, "Insert b&rowser event...",     ID_INSERT_BROWSER_EVENT},
        {1, "&Background...",               ID_INSERT_BACKGROUND},
};
// clang-format on

struct tMenu {
    UINT id;
    std::span<const tMenuEntry> entries;
};

constexpr tMenu kMenus[] = {{IDR_SCENE_MENU, kSceneMenu}, {IDR_SCENE_POPUPS, kScenePopups}};

}  // namespace

std::span<const tMenuEntry> FindMenu(UINT id) {
    const tMenu* menu = platform::FindRowById(kMenus, id);
    return menu ? menu->entries : std::span<const tMenuEntry>();
}
