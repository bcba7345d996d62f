#include "editor/views/StageItems.h"

#include <Mordane/Exception.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>
#include <platform/ScopeExit.h>

#include <deque>
#include <limits>
#include <map>
#include <vector>

using platform::FromParam, platform::SendMessage;

namespace {

constexpr bool kNoRepaint = false;

// Takes the values of a gesture into an object's record.
class CRecordEdit {
public:
    CRecordEdit(const COpenScene& document, ObjectType type) : m_document(document), m_type(type) {}

    // Nobody else holds a drag to the attribute's range.
    void SetLong(CVariant& value, AttributeId attribute, std::int32_t wanted) {
        const tDefaultAttribute range = m_document.DefaultOf(m_type, attribute);
        Assign(value, CVariant::Long(std::clamp(wanted, range.minimum, range.maximum)));
    }

    // As the markup writes it, whole or with two decimals, which is what the scene will hold. A value that reads as
    // it did keeps what the file says, which may have more decimals than the stage was shown.
    void SetPercent(CVariant& value, AttributeId attribute, double wanted) {
        const TextFlags form = m_document.DefaultOf(m_type, attribute).formatFlags;
        const CVariant written = CVariant::Percent(static_cast<tPercent>(wanted)).AsWritten(form);
        if (written != value.AsWritten(form)) Assign(value, written);
    }

    bool HasChanged() const { return m_changed; }

private:
    void Assign(CVariant& value, const CVariant& wanted) { m_changed |= std::exchange(value, wanted) != wanted; }

    const COpenScene& m_document;
    ObjectType m_type;
    bool m_changed = false;
};

bool MovesItems(UINT code) {
    return code == SCMN_MOVEITEMS || code == SCMN_SCALEITEMS;
}

bool Apply(const COpenScene& document, UINT code, const SCMNITEM& item, tImageData& image) {
    CRecordEdit edit(document, ObjectType::Image);
    if (MovesItems(code)) {
        edit.SetLong(image.x, ImageAttribute::X, item.x);
        edit.SetLong(image.y, ImageAttribute::Y, item.y);
    }
    if (code == SCMN_SCALEITEMS) {
        edit.SetPercent(image.width, ImageAttribute::Width, item.width);
        edit.SetPercent(image.height, ImageAttribute::Height, item.height);
    }
    if (code == SCMN_ZMOVEITEMS) edit.SetLong(image.zIndex, ImageAttribute::ZIndex, item.zOrder);
    if (code == SCMN_OPACITYCHANGE) edit.SetPercent(image.opacity, ImageAttribute::Opacity, item.opacity);
    return edit.HasChanged();
}

// What the placement dictates is not taken: it would be an undo step that shows nothing.
bool Apply(const COpenScene& document, UINT code, const SCMNITEM& item, tBackgroundData& background) {
    using enum BackgroundPlacement;
    const BackgroundPlacement horizontal = HorizontalPlacementOf(background.mode.GetLong());
    const BackgroundPlacement vertical = VerticalPlacementOf(background.mode.GetLong());

    CRecordEdit edit(document, ObjectType::Background);
    if (MovesItems(code) && horizontal == AsGiven) edit.SetLong(background.x, BackgroundAttribute::X, item.x);
    if (MovesItems(code) && vertical == AsGiven) edit.SetLong(background.y, BackgroundAttribute::Y, item.y);
    if (code == SCMN_SCALEITEMS && horizontal != Stretched) {
        edit.SetLong(background.width, BackgroundAttribute::Width, platform::SaturateToInt(item.width));
    }
    if (code == SCMN_SCALEITEMS && vertical != Stretched) {
        edit.SetLong(background.height, BackgroundAttribute::Height, platform::SaturateToInt(item.height));
    }
    return edit.HasChanged();
}

// Whole, as the markup writes such a percentage: the stage shows what the dialogs show and a save would write.
std::int32_t WholePercent(const CVariant& percent) {
    return platform::SaturateToInt(percent.GetPercent());
}

}  // namespace

CStageItems::CStageItems(COpenScene& document, HWND window) : m_document(document), m_window(window) {
    SendLimits();
}

void CStageItems::SendLimits() const {
    for (const ItemLimit limit : {ItemLimit::Lower, ItemLimit::Upper}) {
        const auto limitOf = [&](AttributeId attribute) {
            const tDefaultAttribute range = m_document.DefaultOf(ObjectType::Image, attribute);
            return limit == ItemLimit::Lower ? range.minimum : range.maximum;
        };
        const SCMITEM record{.x = limitOf(ImageAttribute::ZIndex),
                             .width = static_cast<float>(limitOf(ImageAttribute::Width)),
                             .height = static_cast<float>(limitOf(ImageAttribute::Height)),
                             .opacity = limitOf(ImageAttribute::Opacity)};
        SendMessage(m_window, SCM_SETITEMLIMITS, limit, &record);
    }
}

// One edit may bring thousands of hints. They share one repaint, in the window's next turn.
void CStageItems::SuspendRedraw() {
    if (std::exchange(m_redrawSuspended, true)) return;
    SendMessage(m_window, SCM_SETREDRAW, false);
    platform::PostCall(m_window, [this] {
        Restack();
        m_redrawSuspended = false;
        SendMessage(m_window, SCM_SETREDRAW, true);
    });
}

ItemHandle CStageItems::ItemOf(ObjectHandle object) const {
    const auto found = m_items.find(object);
    return found == m_items.end() ? ItemHandle::None : found->second;
}

ObjectHandle CStageItems::ObjectOf(ItemHandle item) const {
    SCMITEM record{.item = item, .mask = SCIF_DATA};
    SendMessage(m_window, SCM_GETITEM, 0, &record);
    return {record.data};
}

bool CStageItems::IsBackground(ObjectHandle object) const {
    return m_document.Scene().GetObjectType(object) == ObjectType::Background;
}

// --- From the document ---

void CStageItems::Update(Hint hint, const void* data) {
    SuspendRedraw();
    switch (hint) {
        case Hint::ObjectAdded: {
            const ObjectHandle object = HintObject(data);
            Insert(object);
            return RestackLater(object);
        }
        case Hint::ObjectDeleted: return Delete(HintObject(data));
        case Hint::AllDeleted: return DeleteAll();
        case Hint::PositionChanged: return Move(HintRecord<tHintPosChanged>(data));
        case Hint::SizeChanged: return Resize(HintRecord<tHintSizeChanged>(data));
        case Hint::SourceChanged: return SetSource(HintRecord<tHintSrcChanged>(data));
        case Hint::BgColorChanged: return SetBackgroundColor(HintRecord<tHintBgColorChanged>(data).color);
        case Hint::RolloverChanged: {
            const auto& [object, source] = HintRecord<tHintSrcChanged>(data);
            return Set(object, {.mask = SCIF_ROLLOVERPATH, .rolloverPath = m_document.Locate(source)});
        }
        case Hint::OpacityChanged: {
            const auto& [object, opacity] = HintRecord<tHintOpacityChanged>(data);
            return Set(object, {.mask = SCIF_OPACITY, .opacity = WholePercent(opacity)});
        }
        case Hint::ZOrderChanged: {
            const auto& [object, zIndex] = HintRecord<tHintZOrderChanged>(data);
            SendMessage(m_window, SCM_MOVEITEM, ItemOf(object), zIndex.GetLong());
            return RestackLater(object);
        }
        case Hint::VisibilityChanged: {
            const auto& [object, visible] = HintRecord<tHintVisibilityChanged>(data);
            SendMessage(m_window, SCM_SHOWITEM, visible.GetBool(), ItemOf(object));
            break;
        }
        case Hint::BgModeChanged:
            m_background.mode = HintRecord<tHintBgModeChanged>(data).mode.GetLong();
            return PlaceBackground();
        case Hint::BgSizeChanged: {
            const SIZE size = m_document.Scene().GetBgSize();
            SendMessage(m_window, SCM_SETSCENESIZE, 0, &size);
            break;
        }
        case Hint::CheckFileDate: SendMessage(m_window, SCM_CHECKITEMSDATE); break;
        default: break;
    }
}

void CStageItems::InsertAll() {
    Update(Hint::BgSizeChanged, nullptr);
    const IZDocScene& scene = m_document.Scene();
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) Insert(object);
}

void CStageItems::Insert(ObjectHandle object) {
    if (m_items.contains(object)) return;
    switch (m_document.Scene().GetObjectType(object)) {
        case ObjectType::Image: m_items[object] = InsertImage(m_document.Read<tImageData>(object)); break;
        case ObjectType::Background:
            m_items[object] = InsertBackground(m_document.Read<tBackgroundData>(object));
            break;
        default: return;
    }
    Set(object, {.mask = SCIF_DATA, .data = object.id});
}

ItemHandle CStageItems::InsertImage(const tImageData& image) const {
    const SCMINSERTSTRUCT record{.x = image.x.GetLong(),
                                 .y = image.y.GetLong(),
                                 .width = image.width.GetPercent(),
                                 .height = image.height.GetPercent(),
                                 .zOrder = image.zIndex.GetLong(),
                                 .opacity = WholePercent(image.opacity),
                                 .path = m_document.Locate(image.src),
                                 .rolloverPath = m_document.Locate(image.rolloverSrc)};
    const auto item = FromParam<ItemHandle>(SendMessage(m_window, SCM_INSERTITEM, kNoRepaint, &record));
    if (!image.visible.GetBool()) SendMessage(m_window, SCM_SHOWITEM, false, item);
    return item;
}

// The item starts without a source, and is then given each value as if by its hint.
ItemHandle CStageItems::InsertBackground(const tBackgroundData& background) {
    const SCMINSERTSTRUCT empty;
    m_background = {.item = FromParam<ItemHandle>(SendMessage(m_window, SCM_SETSCENEBG, &empty)),
                    .mask = SCIF_POSITION | SCIF_SIZE | SCIF_MODE,
                    .mode = background.mode.GetLong()};
    m_items[background.object] = m_background.item;
    Resynchronise(background.object);
    SetBackgroundColor(background.color);
    SetSource({background.object, background.src});
    return m_background.item;
}

void CStageItems::Delete(ObjectHandle object) {
    SendMessage(m_window, SCM_DELETEITEM, kNoRepaint, ItemOf(object));
    m_items.erase(object);
}

void CStageItems::DeleteAll() {
    while (!m_items.empty()) Delete(m_items.begin()->first);
}

void CStageItems::Set(ObjectHandle object, SCMITEM record) const {
    record.item = ItemOf(object);
    SendMessage(m_window, SCM_SETITEM, kNoRepaint, &record);
}

void CStageItems::Move(const tHintPosChanged& hint) {
    if (!IsBackground(hint.object)) {
        return Set(hint.object, {.mask = SCIF_POSITION, .x = hint.x.GetLong(), .y = hint.y.GetLong()});
    }
    m_background.x = hint.x.GetLong();
    m_background.y = hint.y.GetLong();
    PlaceBackground();
}

void CStageItems::Resize(const tHintSizeChanged& hint) {
    if (!IsBackground(hint.object)) {
        return Set(hint.object,
                   {.mask = SCIF_SIZE, .width = hint.width.GetPercent(), .height = hint.height.GetPercent()});
    }
    m_background.width = static_cast<float>(hint.width.GetLong());
    m_background.height = static_cast<float>(hint.height.GetLong());
    PlaceBackground();
}

void CStageItems::SetSource(const tHintSrcChanged& hint) {
    const std::string path = m_document.Locate(hint.src);
    Set(hint.object, {.mask = SCIF_PATH, .path = path});
    // A background that is only a colour is not missing its picture.
    if (IsBackground(hint.object)) SendMessage(m_window, SCM_SHOWBACKGROUND, !path.empty());
}

void CStageItems::PlaceBackground() const {
    SendMessage(m_window, SCM_SETITEM, kNoRepaint, &m_background);
}

void CStageItems::SetBackgroundColor(const CVariant& color) const {
    SendMessage(m_window, SCM_SETBGCOLOR, ToColorRef(QColor(static_cast<QRgb>(color.GetLong()))));
}

// --- To the document ---

void CStageItems::Commit(const SCMNITEMS& gesture) {
    const std::span items(gesture.items, gesture.count);
    std::deque<tImageData> images;
    tBackgroundData background;
    tCmdObjData* chain = nullptr;
    const auto take = [&](const SCMNITEM& item, auto& record) {
        record.object = {item.data};
        m_document.Scene().GetObjectAttributes(record);
        if (Apply(m_document, gesture.code, item, record)) record.next = std::exchange(chain, &record);
    };
    for (const SCMNITEM& item : items) {
        if (IsBackground({item.data})) {
            take(item, background);
        } else {
            take(item, images.emplace_back());
        }
    }

    const platform::ScopeExit resynchronise([&] {
        SuspendRedraw();
        for (const SCMNITEM& item : items) Resynchronise({item.data});
    });
    if (chain) Check(m_document.Scene().SetObjectAttributes(*chain));
}

void CStageItems::EndZMove(const SCMNITEMS& gesture) {
    SuspendRedraw();
    Resynchronise({gesture.items->data});
    RestackLater({gesture.items->data});
}

// Restores whatever a gesture can change.
void CStageItems::Resynchronise(ObjectHandle object) {
    const auto place = [&](const auto& record) {
        Move({object, record.x, record.y});
        Resize({object, record.width, record.height});
    };
    if (IsBackground(object)) return place(m_document.Read<tBackgroundData>(object));
    const auto image = m_document.Read<tImageData>(object);
    place(image);
    Set(object, {.mask = SCIF_OPACITY, .opacity = WholePercent(image.opacity)});
    SendMessage(m_window, SCM_MOVEITEM, ItemOf(object), image.zIndex.GetLong());
}

// The stage puts an image that takes a value on top of those that hold it already; reading the scene stacks them in the
// order of the document, the last on top. So when the redraw that an edit has suspended resumes, the images of each
// value that one has taken are placed again in that order.
void CStageItems::RestackLater(ObjectHandle object) {
    if (m_document.Scene().GetObjectType(object) == ObjectType::Image) m_unstacked.insert(ZOrderOf(ItemOf(object)));
}

void CStageItems::Restack() {
    if (m_unstacked.empty()) return;
    const IZDocScene& scene = m_document.Scene();
    std::map<LONG, std::vector<ItemHandle>> stacks;
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        const ItemHandle item = ItemOf(object);
        if (item == ItemHandle::None || scene.GetObjectType(object) != ObjectType::Image) continue;
        if (const LONG zOrder = ZOrderOf(item); m_unstacked.contains(zOrder)) stacks[zOrder].push_back(item);
    }
    m_unstacked.clear();
    for (const auto& [zOrder, items] : stacks) {
        if (items.size() < 2) continue;
        // A move to the value that an item has already is no move.
        const LONG aside = zOrder == std::numeric_limits<LONG>::min() ? zOrder + 1 : zOrder - 1;
        for (const ItemHandle item : items) {
            SendMessage(m_window, SCM_MOVEITEM, item, aside);
            SendMessage(m_window, SCM_MOVEITEM, item, zOrder);
        }
    }
}

LONG CStageItems::ZOrderOf(ItemHandle item) const {
    return FromParam<LONG>(SendMessage(m_window, SCM_GETITEMZORDER, item));
}
