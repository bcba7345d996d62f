#pragma once

#include <Bexlar/SceneTypes.h>
#include <Tavrel/controls/TreeCtrlEx.h>
#include <Tavrel/controls/ZToolTip.h>

#include <optional>
#include <vector>

// What the two trees of the events dialog share: their pictures, and a tool tip for the label under the mouse.
class CItemsTreeCtrl : public CTreeCtrlEx {
public:
    void HideTip() { GetTip().HideTT(); }

protected:
    // The pictures follow those of the object types.
    enum class Picture { Action = kObjectTypeCount, Event, Line, Value };

    explicit CItemsTreeCtrl(QWidget* parent);

    const QIcon& IconOf(ObjectType type) const { return m_icons[static_cast<std::size_t>(type)]; }
    const QIcon& IconOf(Picture picture) const { return m_icons[static_cast<std::size_t>(picture)]; }

    virtual CZToolTip& GetTip() = 0;
    // The texts of the item's tip, if it has one.
    virtual std::optional<_tTTShowHDR> Describe(const QTreeWidgetItem& item) const = 0;

    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    const QTreeWidgetItem* LabelAt(QPoint point) const;

    std::vector<QIcon> m_icons;
};
