#include <Tavrel/controls/TreeCtrlEx.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr qreal kDragImageOpacity = 0.75;

bool Covers(const QWidget* widget, QPoint screenPoint) {
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(screenPoint));
}

}  // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setMouseTracking(true);  // for the owner's tool tips
}

CTreeCtrlEx::~CTreeCtrlEx() = default;

void CTreeCtrlEx::SetDDInfo(UINT behaviour, CTreeCtrlEx* dropTarget) {
    m_behaviour = behaviour;
    m_dropTarget = dropTarget ? dropTarget : this;
}

void CTreeCtrlEx::mousePressEvent(QMouseEvent* event) {
    if (IsDragging()) return;
    QTreeWidget::mousePressEvent(event);
    m_pressedPoint = event->position().toPoint();
    m_pressedItem = event->button() == Qt::LeftButton ? indexAt(m_pressedPoint) : QModelIndex();
}

void CTreeCtrlEx::mouseMoveEvent(QMouseEvent* event) {
    // With the button down Qt would pull the selection along behind the mouse.
    if (!event->buttons().testFlag(Qt::LeftButton)) return QTreeWidget::mouseMoveEvent(event);

    const int distance = (event->position().toPoint() - m_pressedPoint).manhattanLength();
    if (!IsDragging() && CanDrag() && distance >= QApplication::startDragDistance()) BeginDrag();
    if (IsDragging()) MoveDrag(event->globalPosition().toPoint());
}

void CTreeCtrlEx::mouseReleaseEvent(QMouseEvent* event) {
    if (!IsDragging()) {
        QTreeWidget::mouseReleaseEvent(event);
    } else if (event->button() == Qt::LeftButton) {
        EndDrag(event->globalPosition().toPoint());
    }
    if (!IsDragging()) m_pressedItem = QModelIndex();
}

bool CTreeCtrlEx::CanDrag() const {
    return !(m_behaviour & kDropTarget) && m_pressedItem.isValid() && !model()->hasChildren(m_pressedItem);
}

void CTreeCtrlEx::BeginDrag() {
    NotifyParent({this, 0, TVXN_BEFORE_BEGIN_DRAG});
    if (!CanDrag()) return;

    QRect label = visualRect(m_pressedItem);
    label.setWidth(std::min(label.width(), sizeHintForIndex(m_pressedItem).width()));
    m_hotSpot = m_pressedPoint - label.topLeft();
    m_hotSpot.setX(std::clamp(m_hotSpot.x(), 0, label.width()));

    m_dragImage = std::make_unique<QLabel>(this, Qt::ToolTip | Qt::WindowTransparentForInput);
    m_dragImage->setWindowOpacity(kDragImageOpacity);
    m_dragImage->setPixmap(viewport()->grab(label));
    m_dragImage->resize(label.size());
}

void CTreeCtrlEx::MoveDrag(QPoint screenPoint) {
    const bool overTree = Covers(this, screenPoint) || Covers(m_dropTarget, screenPoint);
    viewport()->setCursor(overTree ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    m_dragImage->move(screenPoint - m_hotSpot);
    m_dragImage->setVisible(overTree);
}

void CTreeCtrlEx::EndDrag(QPoint screenPoint) {
    m_dragImage.reset();
    viewport()->unsetCursor();
    if (CanDrag() && Covers(m_dropTarget, screenPoint)) {
        NotifyParent(tTreeDropNotification{{this, 0, TVXN_DROP}, itemFromIndex(m_pressedItem)});
    }
}
