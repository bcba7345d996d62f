#pragma once

#include <Tavrel/controls/ListCtrlEx.h>

#include <unordered_map>

#include "editor/views/View.h"

// The scene's objects, in the document's order. Only this view shows all of them, so its selection is the frame's.
class CSceneTreeView final : public CListCtrlEx, public CView {
public:
    explicit CSceneTreeView(COpenScene& document);

    void Update(Hint hint, const void* data) override;
    void InitialUpdate() override;

    Selection GetSelection() const;
    // The frame is not told.
    void Select(const Selection& objects);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* NewRow(ObjectHandle object);
    void Insert(ObjectHandle object);
    void Delete(ObjectHandle object);
    void ShowVisibility(ObjectHandle object, bool visible);
    void ShowEvents(ObjectHandle object);

    std::unordered_map<ObjectHandle, QTreeWidgetItem*> m_rows;
    std::array<QIcon, kObjectTypeCount> m_icons;
    QIcon m_eventsIcon;
    bool m_quiet = false;  // what changes now is not the user's doing
};
