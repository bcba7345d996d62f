#include <Tavrel/controls/EditEx.h>

#include <QDropEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>

namespace {

bool IsTyping(const QKeyEvent& event) {
    const bool isShortcut = (event.modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier;
    return !isShortcut && !event.text().isEmpty() && event.text().front().category() != QChar::Other_Control;
}

}  // namespace

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {}

void CEditEx::ApplyLeaveCheck() {
    const QString checked = CheckOnLeave(text());
    if (checked == text()) return;
    setText(checked);
    emit textEdited(checked);
}

void CEditEx::Draw3DBorder(bool lit) {
    m_bLit = lit;
    update();
}

tSelection CEditEx::Selection() const {
    return hasSelectedText() ? tSelection{selectionStart(), selectionEnd()}
                             : tSelection{cursorPosition(), cursorPosition()};
}

void CEditEx::Select(tSelection selection) {
    if (selection != Selection()) setSelection(selection.start, selection.end - selection.start);
}

// Selects what the character is to replace, unless it is refused.
bool CEditEx::Admit(char32_t character) {
    const std::optional<tSelection> replaced = Filter(text(), Selection(), character);
    if (replaced) Select(*replaced);
    return replaced.has_value();
}

void CEditEx::Type(const QString& characters) {
    if (isReadOnly()) return;
    for (const char32_t character : characters.toStdU32String()) {
        if (Admit(character)) insert(QString::fromUcs4(&character, 1));
    }
}

void CEditEx::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+V counts as a typed character, which only free text accepts.
        const bool filteredOut = event->key() == Qt::Key_V && m_nMode != InputMode::Text;
        if (!m_bAllowPaste || filteredOut) return;
    } else if (event->key() == Qt::Key_Backspace) {
        if (!Admit(U'\b')) return;
    } else if (event->key() == Qt::Key_Delete) {
        Select(SelectionToDelete(text(), Selection()));
    } else if (IsTyping(*event)) {
        Type(event->text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Dead keys and input methods deliver their characters here, and must not get round the filter.
void CEditEx::inputMethodEvent(QInputMethodEvent* event) {
    Type(event->commitString());
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&preedit);
}

void CEditEx::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bAllowPaste || event->button() != Qt::MiddleButton) QLineEdit::mouseReleaseEvent(event);
}

void CEditEx::contextMenuEvent(QContextMenuEvent* event) {
    if (m_bAllowPaste) QLineEdit::contextMenuEvent(event);
}

void CEditEx::dragEnterEvent(QDragEnterEvent* event) {
    if (m_bAllowPaste) QLineEdit::dragEnterEvent(event);
}

void CEditEx::dropEvent(QDropEvent* event) {
    if (m_bAllowPaste) QLineEdit::dropEvent(event);
}

void CEditEx::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_bFocus) return;
    m_bFocus = true;
    Draw3DBorder(true);
    m_strOnSetFocus = text();
    emit FocusGained();
}

void CEditEx::focusOutEvent(QFocusEvent* event) {
    // The flag is cleared first, because a handler's message box takes the focus once more.
    const bool left = m_bFocus && event->reason() != Qt::PopupFocusReason;
    if (left) {
        m_bFocus = false;
        ApplyLeaveCheck();
        Draw3DBorder(false);
        m_strOnKillFocus = text();
    }
    QLineEdit::focusOutEvent(event);
    if (left) emit FocusLost();
}

void CEditEx::enterEvent(QEnterEvent* event) {
    Draw3DBorder(true);
    QLineEdit::enterEvent(event);
}

void CEditEx::leaveEvent(QEvent* event) {
    Draw3DBorder(m_bFocus);
    QLineEdit::leaveEvent(event);
}

void CEditEx::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    option->features.setFlag(QStyleOptionFrame::Flat, m_bFlat && !(m_bLit && isEnabled()));
}

void LimitText(QLineEdit& field, int length) {
    const QRegularExpression shortEnough(QStringLiteral(".{0,%1}").arg(length),
                                         QRegularExpression::DotMatchesEverythingOption);
    field.setValidator(new QRegularExpressionValidator(shortEnough, &field));
}
