#pragma once

#include <Tavrel/bars/MenuExPopup.h>

#include <QMenuBar>

// A frame's menu bar. Its items show the pictures of the toolbar buttons with the same commands, and the accelerators
// that they name work throughout the frame. Commands go to the message target above it (see CMenuExPopup).
class CORVATH_API CMenuEx : public QMenuBar {
public:
    explicit CMenuEx(QWidget* parent = nullptr);

    // The toolbar and its three strips give all menus their pictures. False when there is no such menu; throws
    // CWmxException when there is no such strip.
    bool LoadMenuA(UINT menuId, UINT toolBarId, UINT normalId, UINT hotId, UINT disabledId);
    // With the toolbar's own strips.
    bool LoadMenuA(UINT menuId, UINT toolBarId);

    // Switched off, the keys go to the widget with the focus.
    void EnableAccelerators(bool enable);

    // The item of a command, at any depth; null when there is none.
    CMenuItem* FindItem(UINT command) const;

    // The table of pictures that all menus share. It is built once, and again when the system's colours change.
    static void Initialize();
    static void UnInitialize();
    static void UpdateSysColor();
    static QIcon GetPicture(UINT command);

protected:
    void changeEvent(QEvent* event) override;
};
