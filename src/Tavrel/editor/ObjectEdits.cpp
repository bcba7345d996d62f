#include "editor/ObjectEdits.h"

#include <Mordane/Exception.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/dialogs/EventsDlg.h>
#include <Tavrel/dialogs/attributes/BackgroundDlg.h>
#include <Tavrel/dialogs/attributes/EventAttributeDlgs.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>

namespace {

template <class Record, class Dialog>
struct TKind {
    using Data = Record;

    // Whether the user has confirmed; the record then holds what was entered.
    static bool Ask(COpenScene& document, Record& record, QWidget& frame) {
        Dialog dialog(&frame, document.Views(), record.object);
        dialog.SetAttribute(record);
        if (dialog.DoModal() != IDOK) return false;
        dialog.GetAttribute(record);
        return true;
    }
};

template <class Action>
auto WithKind(ObjectType type, Action action) {
    switch (type) {
        case ObjectType::Image: return action(TKind<tImageData, CImageAttributeDlg>());
        case ObjectType::Timer: return action(TKind<tTimerData, CTimerAttributeDlg>());
        case ObjectType::BackgroundEvent: return action(TKind<tBackgroundEventData, CBackgroundEventAttributeDlg>());
        case ObjectType::BrowserEvent: return action(TKind<tBrowserEventData, CBrowserEventAttributeDlg>());
        case ObjectType::Background: break;
    }
    return action(TKind<tBackgroundData, CBackgroundDlg>());
}

CVariant AutoName(const COpenScene& document, ObjectType type) {
    std::string name;
    bool made = false;
    CObjectAttributeDlg::SetAutoName(type, document.Scene(), {}, name, made);
    return CVariant::String(name);
}

// What a new object has beyond the defaults, which unset values stand for.
void Prepare(const COpenScene&, tCmdObjData&) {}

void Prepare(const COpenScene&, tBrowserEventData& event) {
    event.InitData();
}

void Prepare(const COpenScene& document, tImageData& image) {
    const LONG highest = document.DefaultOf(ObjectType::Image, ImageAttribute::ZIndex).maximum;
    image.zIndex.SetLong(std::min(document.Scene().GetZOrderMax(), highest - 1) + 1);
}

// Its dialog makes no name, and the default one is reserved.
void Prepare(const COpenScene& document, tBackgroundData& background) {
    background.name = AutoName(document, ObjectType::Background);
}

}  // namespace

ObjectHandle InsertObject(COpenScene& document, ObjectType type, QWidget& frame) {
    return WithKind(type, [&]<class Kind>(Kind) {
        typename Kind::Data record;
        Prepare(document, record);
        if (!g_GlobalSettings->ShowAttrDlg) {
            record.name = AutoName(document, type);
        } else if (!Kind::Ask(document, record, frame)) {
            return ObjectHandle{};
        }
        Check(document.Scene().AddSceneObject(record, nullptr));
        return record.object;
    });
}

void EditProperties(COpenScene& document, ObjectHandle object, QWidget& frame) try {
    WithKind(document.Scene().GetObjectType(object), [&]<class Kind>(Kind) {
        const auto before = document.Read<typename Kind::Data>(object);
        auto record = before;
        // Even an edit that changes nothing would be an undo step, and mark the scene as modified.
        if (Kind::Ask(document, record, frame) && record != before) Check(document.Scene().SetObjectAttributes(record));
    });
} catch (const CWmxException&) {
    // The views may still show the dialog's preview.
    document.RefreshViews();
    throw;
}

void EditEvents(COpenScene& document, ObjectHandle object, QWidget& frame) {
    const tCmdObjData record{object, document.Scene().GetObjectType(object)};
    CEventsDlg dialog(&frame);
    dialog.SetAttribute(record, document.Scene());
    dialog.DoModal();
}

void DeleteObjects(COpenScene& document, std::span<const ObjectHandle> objects) {
    if (objects.empty()) return;
    std::vector<tCmdObjData> chain(objects.size());
    for (std::size_t index = 0; index < chain.size(); ++index) {
        chain[index] = {objects[index], document.Scene().GetObjectType(objects[index])};
        if (index > 0) chain[index - 1].next = &chain[index];
    }
    Check(document.Scene().RemoveObject(chain.front(), nullptr));
}
