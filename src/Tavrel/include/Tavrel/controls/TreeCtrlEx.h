#pragma once

#include <Tavrel/MessageTarget.h>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

class QLabel;

// The codes of the tree's WM_NOTIFY. TVXN_DROP comes with a tTreeDropNotification.
enum : UINT { TVXN_DROP = 1, TVXN_BEFORE_BEGIN_DRAG = 2 };

struct tTreeDropNotification : tControlNotification {
    QTreeWidgetItem* item;
};

// A tree whose leaves can be dragged onto itself or onto another tree. It only tells its parent; no item moves.
class CORVATH_API CTreeCtrlEx : public QTreeWidget {
public:
    // Behaviours. One that includes kDropTarget starts no drag.
    static constexpr UINT kDropTarget = 1;
    static constexpr UINT kDragSource = 2;

    explicit CTreeCtrlEx(QWidget* parent = nullptr);
    ~CTreeCtrlEx() override;

    // A null target stands for this tree.
    void SetDDInfo(UINT behaviour, CTreeCtrlEx* dropTarget);
    CTreeCtrlEx* GetDropTargetTree() const { return m_dropTarget; }
    UINT GetDDBehaviour() const { return m_behaviour; }
    bool IsDragging() const { return m_dragImage != nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool CanDrag() const;
    void BeginDrag();
    void MoveDrag(QPoint screenPoint);
    void EndDrag(QPoint screenPoint);

    QPointer<CTreeCtrlEx> m_dropTarget = this;
    UINT m_behaviour = kDropTarget | kDragSource;
    QPersistentModelIndex m_pressedItem;
    QPoint m_pressedPoint;
    QPoint m_hotSpot;
    std::unique_ptr<QLabel> m_dragImage;
};
