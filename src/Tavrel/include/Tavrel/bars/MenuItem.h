#pragma once

#include <Tavrel/MessageTarget.h>

#include <QAction>

// One item of a menu: a command or a sub-menu, with a text and the text of its accelerator. Its menu owns it.
class CORVATH_API CMenuItem : public QAction {
public:
    // `menuString` is "&Text", or "&Text\tAccelerator".
    CMenuItem(UINT command, const QString& menuString, QObject* parent);

    UINT GetID() const { return m_command; }
    QString GetText() const { return text().section(u'\t', 0, 0); }
    QString GetAcc() const { return text().section(u'\t', 1); }
    void SetText(const QString& text) { SetBoth(text, GetAcc()); }
    void SetAcc(const QString& accelerator) { SetBoth(GetText(), accelerator); }
    bool HasChild() const;

private:
    void SetBoth(const QString& text, const QString& accelerator);

    UINT m_command;
};

// Puts a command's state on the menu item or button that shows it.
class CORVATH_API CPopupCmdUI : public CCmdUI {
public:
    explicit CPopupCmdUI(QAction& item) : m_item(item) {}

    void Enable(bool enabled) override;
    void SetCheck(bool checked) override;

private:
    QAction& m_item;
};
