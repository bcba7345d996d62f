#pragma once

#include <Tavrel/MessageTarget.h>

#include <QTabWidget>

enum : UINT {
    WM_TAB_GETTITLELENGTH = 0xC00,  // to a view: answers the length of its title in bytes, or 0 to use its window title
    WM_TAB_GETTITLE = 0xC01,        // to a view; lParam: char[length + 1], for the title in UTF-8
    WM_TAB_CHANGED = 0xC02,         // to the frame: another view has become the active one
};

// Holds a frame's views, and owns them, under a strip of tabs at the top right. Tabs are numbered from 1.
class CORVATH_API CTab : public QTabWidget {
public:
    explicit CTab(QWidget* parent = nullptr);

    bool CreateStatic(QWidget* parent, int id);

    template <class View, class... Arguments>
    View* CreateView(UINT iconId, UINT activeIconId, Arguments&&... arguments) {
        auto* view = new View(std::forward<Arguments>(arguments)...);
        SetControlId(*view, kPaneId);
        AddView(view, iconId, activeIconId);
        return view;
    }

    bool AddView(QWidget* view, UINT iconId, UINT activeIconId);

    // A number that no tab has stands for the first.
    void ShowTab(int number);

    // 0 and null until a tab has been shown.
    int GetActiveTab() const { return m_active; }
    QWidget* GetActiveView() const { return GetView(m_active); }
    QWidget* GetView(int number) const { return widget(number - 1); }

    // The widths of tabs whose titles are that wide, in a window that is `available` wide.
    static std::vector<int> TabWidths(std::vector<int> titleWidths, int available);

private:
    static constexpr int kPaneId = 0xE900;

    int m_active = 0;
};
