#pragma once

#include <platform/Types.h>

#include <QStatusBar>

class QLabel;

// A status bar of panes, each with an icon and a plain text. Pane 0 takes the spare width and gives way to the prompts
// of menus and toolbars; the others stand at the right. A pane comes into being when it is first set. A text that does
// not fit is elided, so that none widens the frame.
class CORVATH_API CStatusBarEx : public QStatusBar {
public:
    explicit CStatusBarEx(QWidget* parent = nullptr) : QStatusBar(parent) {}

    void SetPaneText(std::size_t pane, const QString& text);
    QString GetPaneText(std::size_t pane) const;
    // A null icon removes the pane's.
    void SetPaneIcon(std::size_t pane, const QIcon& icon);

    void SetHeight(int height) { setMinimumHeight(height); }

private:
    class CPaneText;
    struct tPane {
        QLabel* icon;
        CPaneText* text;
    };

    const tPane& Pane(std::size_t index);

    std::vector<tPane> m_panes;
};
