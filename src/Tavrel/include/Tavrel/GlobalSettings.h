#pragma once

#include <Mordane/Exception.h>
#include <platform/Types.h>

#include <string>

// The user's settings. The frame manager loads them when it is created, before which all are zero or empty, and saves
// them when it is destroyed. The fields are named as their registry values are, and are not locked.
struct CORVATH_API CGlobalSettings {
    COLORREF GuidesColor = 0;
    COLORREF RulersBgColor = 0;
    COLORREF RulersTxtColor = 0;
    COLORREF SelMaskColor = 0;
    COLORREF SelMaskColorBg = 0;
    COLORREF SelRectShadowColor = 0;
    COLORREF GridColor1 = 0;
    COLORREF GridColor2 = 0;
    DWORD GridSize = 0;  // a choice; see GridPixels
    COLORREF SceneAreaColor = 0;
    bool SceneAreaCustomColor = false;  // otherwise the area round the scene has the button-face colour
    bool ShowAttrDlg = false;           // a new object opens its attribute dialog
    bool WarnReadOnly = false;          // opening a read-only file gives a warning
    bool ExternalSynchro = false;       // a file that the external editor changed is offered for reloading
    std::string HTMLFile;               // the page of the browser preview
    std::string ExternalEditor;         // a command, split into words without a shell; the scene's file comes last

    // What ExternalEditor holds until the user names another. It is never stored.
    static constexpr std::string_view kShippedEditor = "notepad.exe";

    // 0 for no grid.
    int GridPixels() const;

    // A value that is missing takes its default.
    void Load();
    // Writes every value, and then throws the first failure as SettingsNotSaved does.
    void Save() const;
};

// What the user is told when a setting could not be written: the file that holds them, and why.
CORVATH_API CWmxException SettingsNotSaved(const CWmxException& reason);

// Which settings have changed: the bits in lParam of WM_APP_SETTINGS_CHANGED and WM_FRAME_SETTINGS_CHANGED.
namespace settings {
enum Changed : unsigned {
    SelMaskColor = 0x01,
    SelMaskColorBg = 0x02,
    GridColors = 0x04,
    GridSize = 0x08,
    SceneAreaColor = 0x10,
    RulersColors = 0x20,
    GuidesColor = 0x40,
    SelRectShadowColor = 0x80,
    All = 0xFF,
};
}  // namespace settings

// Holds the one record of the process.
struct CORVATH_API CGlobalSettingsHolder {
    CGlobalSettings* GetData() const;
    CGlobalSettings* operator->() const { return GetData(); }
};

inline constexpr CGlobalSettingsHolder g_GlobalSettings;
