#include <Mordane/Exception.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/bars/MenuEx.h>
#include <Tavrel/dialogs/MessageBox.h>

#include <QEvent>

#include <map>

#include "resources/Tables.h"

namespace {

// Images, not pixmaps: the table may outlive the application object.
struct tBmp {
    QImage normal;
    QImage hot;
    QImage disabled;
};

struct tPictureTable {
    UINT toolBarId = 0;
    UINT normalId = 0;
    UINT hotId = 0;
    UINT disabledId = 0;
    std::map<UINT, tBmp> bitmaps;  // by command
} g_pictures;

QList<CMenuItem*> ItemsUnder(const QWidget& menu) {
    QList<CMenuItem*> items;
    for (QAction* action : menu.findChildren<QAction*>()) {
        if (auto* item = dynamic_cast<CMenuItem*>(action)) items.append(item);
    }
    return items;
}

}  // namespace

CMenuEx::CMenuEx(QWidget* parent) : QMenuBar(parent) {
    setNativeMenuBar(false);
}

bool CMenuEx::LoadMenuA(UINT menuId, UINT toolBarId, UINT normalId, UINT hotId, UINT disabledId) {
    g_pictures = {toolBarId, normalId, hotId, disabledId, std::move(g_pictures.bitmaps)};
    const std::span<const tMenuEntry> entries = FindMenu(menuId);
    if (entries.empty()) return false;
    CMenuExPopup::Fill(*this, entries);
    EnableAccelerators(true);
    Initialize();
    return true;
}

bool CMenuEx::LoadMenuA(UINT menuId, UINT toolBarId) {
    return LoadMenuA(menuId, toolBarId, StripId(toolBarId, Look::Normal), StripId(toolBarId, Look::Hot),
                     StripId(toolBarId, Look::Disabled));
}

void CMenuEx::EnableAccelerators(bool enable) {
    for (CMenuItem* item : ItemsUnder(*this)) item->setShortcut(enable ? QKeySequence(item->GetAcc()) : QKeySequence());
}

CMenuItem* CMenuEx::FindItem(UINT command) const {
    for (CMenuItem* item : ItemsUnder(*this)) {
        if (item->GetID() == command) return item;
    }
    return nullptr;
}

void CMenuEx::Initialize() {
    const tToolBar* bar = FindToolBar(g_pictures.toolBarId);
    if (!bar || !g_pictures.bitmaps.empty()) return;
    const tBmp strips{WmxLoadBitmap(g_pictures.normalId), WmxLoadBitmap(g_pictures.hotId),
                      WmxLoadBitmap(g_pictures.disabledId)};
    const QSize size(kSmallIconSize, kSmallIconSize);
    int index = 0;
    for (const UINT command : bar->buttons) {
        if (command == ID_SEPARATOR) continue;
        g_pictures.bitmaps[command] = {CellOf(strips.normal, index, size), CellOf(strips.hot, index, size),
                                       CellOf(strips.disabled, index, size)};
        ++index;
    }
}

void CMenuEx::UnInitialize() {
    g_pictures.bitmaps.clear();
}

void CMenuEx::UpdateSysColor() {
    UnInitialize();
    Initialize();
}

QIcon CMenuEx::GetPicture(UINT command) {
    const auto found = g_pictures.bitmaps.find(command);
    if (found == g_pictures.bitmaps.end()) return {};
    return MakeIcon(found->second.normal, found->second.hot, found->second.disabled);
}

void CMenuEx::changeEvent(QEvent* event) {
    QMenuBar::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || g_pictures.bitmaps.empty()) return;
    try {
        UpdateSysColor();
    } catch (const CWmxException&) {
        ShowError(this, std::current_exception());
    }
}
