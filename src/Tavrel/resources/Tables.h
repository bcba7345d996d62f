// The rows of the library's command, toolbar and menu tables.
#pragma once

#include <Tavrel/Resource.h>

#include <QString>

#include <span>

struct tCommand {
    UINT id;
    const char* picture;  // a file in data/pictures, without its extension; null for none
    const char* status;
    const char* tip;
};

struct tToolBar {
    UINT id;
    const char* title;
    std::span<const UINT> buttons;
};

// An item of a menu. Its sub-menu is the run of deeper entries after it.
struct tMenuEntry {
    int depth;
    const char* text = nullptr;  // "&Text\tAccelerator"; null for a separator
    UINT command = ID_SEPARATOR;
};

// Null, or empty, for an id that the table does not have.
const tCommand* FindCommand(UINT id);
const tToolBar* FindToolBar(UINT id);
std::span<const tMenuEntry> FindMenu(UINT id);

// Where a picture lies among the library's resources.
QString PicturePath(const char* picture);
