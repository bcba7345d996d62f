#include "dialogs/events/ItemsTreeCtrl.h"

#include <Tavrel/Pictures.h>

#include <QMouseEvent>

namespace {

constexpr QSize kPictureSize(kSmallIconSize, kSmallIconSize);
constexpr int kIndentation = 14;

}  // namespace

CItemsTreeCtrl::CItemsTreeCtrl(QWidget* parent) : CTreeCtrlEx(parent) {
    const QImage strip = WmxLoadBitmap(IDB_EVENT_ITEMS);
    for (int picture = 0; picture <= static_cast<int>(Picture::Value); ++picture) {
        QIcon& icon = m_icons.emplace_back(QPixmap::fromImage(CellOf(strip, 2 * picture, kPictureSize)));
        icon.addPixmap(QPixmap::fromImage(CellOf(strip, 2 * picture + 1, kPictureSize)), QIcon::Selected);
    }
    setIconSize(kPictureSize);
    setIndentation(kIndentation);
}

const QTreeWidgetItem* CItemsTreeCtrl::LabelAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return nullptr;
    QRect label = visualRect(index);
    label.setWidth(sizeHintForIndex(index).width());
    return label.contains(point) ? itemFromIndex(index) : nullptr;
}

void CItemsTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    CTreeCtrlEx::mouseMoveEvent(event);
    const QTreeWidgetItem* item = IsDragging() ? nullptr : LabelAt(event->position().toPoint());
    CZToolTip& tip = GetTip();
    if (item == tip.GetItemTool()) return;

    std::optional<_tTTShowHDR> request = item ? Describe(*item) : std::nullopt;
    if (!request) return HideTip();
    request->point = event->globalPosition().toPoint();
    tip.ShowTT(*request);
    tip.SetItemTool(item);
}

bool CItemsTreeCtrl::viewportEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Leave || type == QEvent::Wheel || type == QEvent::Hide) HideTip();
    return CTreeCtrlEx::viewportEvent(event);
}
