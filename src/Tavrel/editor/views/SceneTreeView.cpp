#include "editor/views/SceneTreeView.h"

#include <Tavrel/Pictures.h>
#include <Tavrel/bars/MenuExPopup.h>
#include <helpers/QtSupport.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScopedValueRollback>

#include "Widgets.h"

namespace {

enum Column { Name, Events, ColumnCount };

constexpr int kObjectRole = Qt::UserRole;
constexpr int kEventsWidth = 24;

// In the order of ObjectType.
constexpr UINT kKindPictures[kObjectTypeCount] = {ID_INSERT_IMAGE, ID_INSERT_TIMER, ID_INSERT_BACKGROUND_EVENT,
                                                  ID_INSERT_BROWSER_EVENT, ID_INSERT_BACKGROUND};

}  // namespace

CSceneTreeView::CSceneTreeView(COpenScene& document)
    : CView(document, *this), m_eventsIcon(WmxLoadIcon(ID_OBJECT_EVENTS)) {
    std::ranges::transform(kKindPictures, m_icons.begin(), WmxLoadIcon);
    setColumnCount(ColumnCount);
    setHeaderLabels({"Objects", {}});
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(kEventsWidth);
    header()->setSectionResizeMode(Name, QHeaderView::Stretch);
    header()->setSectionResizeMode(Events, QHeaderView::Fixed);
    setColumnWidth(Events, kEventsWidth);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(ExtendedSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        SendCommand(window(), column == Events ? ID_OBJECT_EVENTS : ID_OBJECT_PROPERTIES);
    });
}

void CSceneTreeView::Update(Hint hint, const void* data) {
    if (hint == Hint::CompileProgress) return;
    const QScopedValueRollback quiet(m_quiet, true);
    switch (hint) {
        case Hint::InitialUpdate: return InitialUpdate();
        case Hint::ObjectAdded: return Insert(HintObject(data));
        case Hint::ObjectDeleted: return Delete(HintObject(data));
        case Hint::EventsChanged: return ShowEvents(HintRecord<ObjectHandle>(data));
        case Hint::AllDeleted: m_rows.clear(); return clear();
        case Hint::NameChanged: {
            const auto& [object, name] = HintRecord<tHintNameChanged>(data);
            return m_rows.at(object)->setText(Name, ToQString(name.GetTSTR()));
        }
        case Hint::VisibilityChanged: {
            const auto& [object, visible] = HintRecord<tHintVisibilityChanged>(data);
            return ShowVisibility(object, visible.GetBool());
        }
        default: break;
    }
}

void CSceneTreeView::InitialUpdate() {
    const IZDocScene& scene = m_document.Scene();
    QList<QTreeWidgetItem*> rows;
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        rows.append(NewRow(object));
    }
    addTopLevelItems(rows);
}

QTreeWidgetItem* CSceneTreeView::NewRow(ObjectHandle object) {
    const IZDocScene& scene = m_document.Scene();
    const ObjectType type = scene.GetObjectType(object);
    auto* row = m_rows[object] = new QTreeWidgetItem({ToQString(m_document.NameOf(object))});
    row->setIcon(Name, m_icons.at(static_cast<std::size_t>(type)));
    row->setData(Name, kObjectRole, QVariant::fromValue<quintptr>(object.id));
    if (type == ObjectType::Image) {
        ShowVisibility(object, scene.GetAttribute(object, ImageAttribute::Visible).GetBool());
    }
    ShowEvents(object);
    return row;
}

void CSceneTreeView::Insert(ObjectHandle object) {
    if (m_rows.contains(object)) return;
    // When several objects come back at once, those before this one may not have been announced yet.
    ObjectHandle previous = m_document.Scene().GetPreviousObject(object);
    while (previous && !m_rows.contains(previous)) previous = m_document.Scene().GetPreviousObject(previous);
    insertTopLevelItem(previous ? indexOfTopLevelItem(m_rows[previous]) + 1 : 0, NewRow(object));
}

void CSceneTreeView::Delete(ObjectHandle object) {
    const auto found = m_rows.find(object);
    if (found == m_rows.end()) return;
    const std::unique_ptr<QTreeWidgetItem> row(found->second);
    m_rows.erase(found);
    // Or Qt would select the next row in its place, and a second Delete would take that too.
    if (currentItem() == row.get()) selectionModel()->clearCurrentIndex();
}

void CSceneTreeView::ShowVisibility(ObjectHandle object, bool visible) {
    QTreeWidgetItem& row = *m_rows.at(object);
    row.setForeground(Name, visible ? QBrush() : palette().brush(QPalette::Disabled, QPalette::Text));
    row.setToolTip(Name, visible ? QString() : QStringLiteral("Hidden"));
}

void CSceneTreeView::ShowEvents(ObjectHandle object) {
    const IZDocScene& scene = m_document.Scene();
    QStringList names;
    for (EventHandle event = scene.GetObjectFirstEvent(object); event;
         event = scene.GetObjectNextEvent(object, event)) {
        names.append(ToQString(scene.GetEventName(event)));
    }
    names.removeDuplicates();
    QTreeWidgetItem& row = *m_rows.at(object);
    row.setIcon(Events, names.isEmpty() ? QIcon() : m_eventsIcon);
    row.setToolTip(Events, names.join(", "));
}

Selection CSceneTreeView::GetSelection() const {
    Selection objects;
    for (const QTreeWidgetItem* row : selectedItems()) {
        objects.push_back({row->data(Name, kObjectRole).value<quintptr>()});
    }
    return objects;
}

void CSceneTreeView::Select(const Selection& objects) {
    const QScopedValueRollback quiet(m_quiet, true);
    QItemSelection rows;
    for (const ObjectHandle object : objects) {
        QTreeWidgetItem* row = m_rows.at(object);
        rows.append({indexFromItem(row, Name), indexFromItem(row, Events)});
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    if (!objects.empty()) setCurrentItem(m_rows.at(objects.back()), Name, QItemSelectionModel::NoUpdate);
}

void CSceneTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    CListCtrlEx::selectionChanged(selected, deselected);
    if (!m_quiet) SendSelection(GetSelection());
}

void CSceneTreeView::contextMenuEvent(QContextMenuEvent* event) {
    CMenuExPopup menu(window());
    menu.LoadPopupMenu(IDR_SCENE_POPUPS, selectedItems().isEmpty() ? kListPopup : kListObjectPopup);
    menu.TrackPopupMenu(event->globalPos(), window());
}

void CSceneTreeView::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event->key())) {
        SendCommand(window(), ID_OBJECT_PROPERTIES);
    } else {
        CListCtrlEx::keyPressEvent(event);
    }
}
