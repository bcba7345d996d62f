#include <Tavrel/controls/Selector.h>

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "Widgets.h"

namespace {

constexpr int kMinTextWidth = 100;
constexpr int kMaxTextWidth = 400;
constexpr int kBorderWidth = 2;
constexpr int kHeight = 198;
constexpr int kCheckColumnWidth = 16;
constexpr int kValueRole = Qt::UserRole;
constexpr int kCaptionPadding = 2;

// The small title bar of the popup, drawn here: a window manager would give it buttons to minimise and maximise it,
// and leave no room for its title. Dragging it moves the popup.
class CMiniCaption final : public QWidget {
public:
    CMiniCaption(QWidget& window, const QString& title) : QWidget(&window), m_window(window) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
        auto* label = new QLabel(title, this);
        label->setForegroundRole(QPalette::HighlightedText);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        auto* close = new QToolButton(this);
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setToolTip("Close");
        connect(close, &QToolButton::clicked, &window, &QWidget::close);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kCaptionPadding * 2, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(label, 1);
        row->addWidget(close);
        setFixedHeight(label->sizeHint().height() + 2 * kCaptionPadding);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_grip = event->globalPosition().toPoint() - m_window.pos(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) m_window.move(event->globalPosition().toPoint() - m_grip);
    }

private:
    QWidget& m_window;
    QPoint m_grip;
};

}  // namespace

CSelector::CSelector(QWidget& owner) : QListWidget(&owner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle("Selector");
    m_caption = new CMiniCaption(*this, windowTitle());
    setViewportMargins(0, m_caption->height(), 0, 0);
    setAttribute(Qt::WA_DeleteOnClose);  // later: the popup closes from inside its own handlers
    setSelectionMode(ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
}

CSelector* CSelector::Create(QPoint point, QWidget& owner) {
    auto* selector = new CSelector(owner);
    selector->m_corner = owner.mapToGlobal(point);
    selector->Place(kMinTextWidth);
    selector->show();
    selector->activateWindow();
    selector->setFocus();
    return selector;
}

void CSelector::AddItem(const QString& text, std::uintptr_t value, bool state) {
    auto* row = new QListWidgetItem(text, this);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // not checkable: SelectItems does the toggling
    row->setCheckState(state ? Qt::Checked : Qt::Unchecked);
    row->setData(kValueRole, QVariant::fromValue<quintptr>(value));
    Place(std::clamp(fontMetrics().horizontalAdvance(text), kMinTextWidth, kMaxTextWidth) + kBorderWidth);
}

// At a fixed size, which no window manager offers to maximise.
void CSelector::Place(int width) {
    setFixedSize(width, kHeight);
    setGeometry(KeepOnScreen({m_corner, QSize(width, kHeight)}, m_corner));
}

void CSelector::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    const int frame = frameWidth();
    m_caption->setGeometry(frame, frame, width() - 2 * frame, m_caption->height());
}

void CSelector::SelectItems(int row) {
    const QListWidgetItem* toggled = item(row);
    if (!toggled) return;
    const bool on = toggled->checkState() != Qt::Checked;

    m_reporting = true;
    SendToWidget(parentWidget(), WM_SELECTOR_CHANGE, 0);
    for (int index = 0; index < count(); ++index) {
        QListWidgetItem* changed = item(index);
        if (changed != toggled && !(toggled->isSelected() && changed->isSelected())) continue;
        changed->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        SendToWidget(parentWidget(), WM_SELECTOR_ITEM, changed->data(kValueRole).value<quintptr>(), on);
    }
    SendToWidget(parentWidget(), WM_SELECTOR_CHANGE, 1);
    m_reporting = false;
    if (m_closeWanted) close();
}

// Closed under a message box of the owner's, the list would be deleted by that box's loop, with SelectItems still
// running.
void CSelector::DestroyMiniWnd() {
    m_closeWanted = true;
    if (!m_reporting) close();
}

bool CSelector::ClickCheckBox(const QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    m_checkBoxPressed = event.button() == Qt::LeftButton && point.x() <= kCheckColumnWidth;
    if (m_checkBoxPressed) SelectItems(indexAt(point).row());
    return m_checkBoxPressed;
}

void CSelector::mousePressEvent(QMouseEvent* event) {
    if (!ClickCheckBox(*event)) QListWidget::mousePressEvent(event);
}

void CSelector::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!ClickCheckBox(*event)) QListWidget::mouseDoubleClickEvent(event);
}

// The rest of a click on a check box must not change the selection either.
void CSelector::mouseMoveEvent(QMouseEvent* event) {
    if (!m_checkBoxPressed) QListWidget::mouseMoveEvent(event);
}

void CSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (!std::exchange(m_checkBoxPressed, false)) QListWidget::mouseReleaseEvent(event);
}

void CSelector::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || IsEnterKey(key)) return DestroyMiniWnd();
    if (key == Qt::Key_Space) SelectItems(currentRow());
    QListWidget::keyPressEvent(event);
}

void CSelector::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    DestroyMiniWnd();
}
