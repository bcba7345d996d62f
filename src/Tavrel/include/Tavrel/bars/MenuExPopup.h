#pragma once

#include <Tavrel/bars/MenuItem.h>

#include <QMenu>
#include <QPointer>

#include <optional>
#include <span>

struct tMenuEntry;

// A popup menu, on its own or as a sub-menu. Whenever it opens it asks its owner for the state of each command
// (OnCmdMsg), and it sends the chosen one there (WM_COMMAND).
class CORVATH_API CMenuExPopup : public QMenu {
public:
    // The parent is the owner until TrackPopupMenu names another.
    explicit CMenuExPopup(QWidget* parent = nullptr);

    // Takes the items of a menu's sub-menu, counted from 0. False when there is no such menu.
    bool LoadPopupMenu(UINT menuId, int subMenu);

    // Returns when the menu has closed and its command has run. Without `update` the items stay as they are.
    void TrackPopupMenu(QPoint screenPoint, QWidget* owner, bool update = true);

    // A position past the end appends; command 0 makes a separator, for which null is returned.
    CMenuItem* InsertMenuA(int position, UINT command, const QString& text);

    // The position of the first item with that mnemonic.
    std::optional<int> MapMenuChar(QChar character) const;

    void UpdateMenuState();

private:
    friend class CMenuEx;

    // Adds the entries of the first one's depth to a menu or menu bar, and the deeper ones to their sub-menus.
    static void Fill(QWidget& menu, std::span<const tMenuEntry> entries);

    const CMenuExPopup& Root() const;
    QWidget* Owner() const;
    QList<CMenuItem*> CommandItems() const;
    void OnOpening();
    void OnClosing();

    QPointer<QWidget> m_owner;
    bool m_update = true;
};
