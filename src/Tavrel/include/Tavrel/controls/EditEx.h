#pragma once

#include <Tavrel/controls/EditRules.h>

#include <QLineEdit>

// An edit field that filters what is typed by its rules, corrects its text when it is left, and can refuse pasting.
// The owner sets the public members directly. A change by the user, or by the correction, is told by textEdited.
class CORVATH_API CEditEx : public QLineEdit, public tEditRules {
    Q_OBJECT

public:
    explicit CEditEx(QWidget* parent = nullptr);

    QString GetTextOnSetFocus() const { return m_strOnSetFocus; }
    QString GetTextOnKillFocus() const { return m_strOnKillFocus; }

    // Corrects the text now. Enter confirms a dialog without the field being left.
    void ApplyLeaveCheck();

    // Lights or dims a flat field's border.
    void Draw3DBorder(bool lit);

    bool m_bFlat = false;       // the border shows only under the mouse or with the focus
    bool m_bAllowPaste = true;  // also the context menu, the middle button and dropping

signals:
    // Neither is sent for a menu that opens over the field. FocusLost comes after the correction.
    void FocusGained();
    void FocusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void initStyleOption(QStyleOptionFrame* option) const override;

private:
    tSelection Selection() const;
    void Select(tSelection selection);
    bool Admit(char32_t character);
    void Type(const QString& characters);

    bool m_bLit = false;
    bool m_bFocus = false;
    QString m_strOnSetFocus;
    QString m_strOnKillFocus;
};

// Stops the user from making a field's text longer than `length`. Unlike setMaxLength it never cuts a stored text.
CORVATH_API void LimitText(QLineEdit& field, int length);
