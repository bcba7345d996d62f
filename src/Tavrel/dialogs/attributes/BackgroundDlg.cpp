#include <Mordane/ErrorLog.h>
#include <Ondrix/SceneMessages.h>
#include <Tavrel/Resource.h>
#include <Tavrel/controls/ButtonEx.h>
#include <Tavrel/controls/ZButtonCC.h>
#include <Tavrel/dialogs/attributes/BackgroundDlg.h>
#include <helpers/FileDialogEx.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

using namespace BackgroundAttribute;
using Dlg = CBackgroundDlg;
using enum InputMode;

constexpr tAttributeField kFields[] = {
    {"", Dlg::IDC_NAME, "Name :", Name, FieldType::LongName},
    {"", Dlg::IDC_VIDEO, "Video :", Src, FieldType::LongPath},
    {"", Dlg::IDC_AUTOSTART, "Autostart :", Autostart, FieldType::Boolean},
    {"", Dlg::IDC_VOLUME, "Volume :", Volume, FieldType::WholePercent, UnsignedInteger, {}, "%"},
    {"", Dlg::IDC_COLOR, "Color :", Color, FieldType::Color},
    {"Horizontal", Dlg::IDC_X_MODE, "X mode :", Mode, FieldType::List},
    {"Horizontal", Dlg::IDC_X, "X :", X, FieldType::Long, SignedInteger, Hint::PositionChanged},
    {"Horizontal", Dlg::IDC_WIDTH, "Width :", Width, FieldType::Long, SignedInteger, Hint::SizeChanged},
    {"Vertical", Dlg::IDC_Y_MODE, "Y mode :", Mode, FieldType::List},
    {"Vertical", Dlg::IDC_Y, "Y :", Y, FieldType::Long, SignedInteger, Hint::PositionChanged},
    {"Vertical", Dlg::IDC_HEIGHT, "Height :", Height, FieldType::Long, SignedInteger, Hint::SizeChanged},
};

constexpr tAttributePreview kPreviews[] = {
    Previewed<Hint::PositionChanged, tHintPosChanged, X, Y>(PreviewLimit::Range),
    Previewed<Hint::SizeChanged, tHintSizeChanged, Width, Height>(PreviewLimit::Maximum),
    Previewed<Hint::BgColorChanged, tHintBgColorChanged, Color>(),
    Previewed<Hint::BgModeChanged, tHintBgModeChanged, Mode>(),
};

constexpr tAttributeForm kForm{ObjectType::Background, "Background properties", kFields, kPreviews};

// One direction of the placement.
struct tAxis {
    int listId, positionId, extentId;
    AttributeId position, extent;
    LONG SIZE::*stageExtent;
    decltype(&HorizontalPlacementOf) placementOf;
    const char *start, *end;

    BackgroundPlacement PlacementIn(const CVariant& mode) const { return placementOf(mode.GetLong()); }

    bool FollowsExtent(const CVariant& mode) const {
        return PlacementIn(mode) == BackgroundPlacement::End || PlacementIn(mode) == BackgroundPlacement::Centered;
    }
};

constexpr tAxis kAxes[] = {
    {Dlg::IDC_X_MODE, Dlg::IDC_X, Dlg::IDC_WIDTH, X, Width, &SIZE::cx, HorizontalPlacementOf, "Left", "Right"},
    {Dlg::IDC_Y_MODE, Dlg::IDC_Y, Dlg::IDC_HEIGHT, Y, Height, &SIZE::cy, VerticalPlacementOf, "Top", "Bottom"},
};

void Place(BackgroundPlacement placement, LONG stageExtent, CVariant& position, CVariant& extent) {
    if (placement == BackgroundPlacement::Stretched) extent.SetLong(stageExtent);
    const LONG room = platform::SaturateToInt(static_cast<double>(stageExtent) - extent.GetLong());
    switch (placement) {
        case BackgroundPlacement::AsGiven: break;
        case BackgroundPlacement::Start:
        case BackgroundPlacement::Stretched: position.SetLong(0); break;
        case BackgroundPlacement::End: position.SetLong(room); break;
        case BackgroundPlacement::Centered: position.SetLong(room / 2); break;
    }
}

QColor ColorOf(const CVariant& value) {
    return QColor::fromRgb(static_cast<QRgb>(value.GetLong()));
}

}  // namespace

CBackgroundDlg::CBackgroundDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object)
    : CObjectAttributeDlg(kForm, parent, views, object) {
    for (const AttributeId attribute : {Color, Mode}) Value(attribute) = GetDefault(attribute).defaultValue;

    for (const tAxis& axis : kAxes) {
        auto* list = GetDlgItem<QComboBox>(axis.listId);
        list->addItems({"None", axis.start, axis.end, "Centered", "Stretched"});
        Connect(list, &QComboBox::activated, [this] { OnChangeMode(); });
    }
    Connect(GetDlgItem<QLineEdit>(IDC_NAME), &QLineEdit::textEdited, [this] { OnChangeEditName(); });
    Connect(GetDlgItem<QLineEdit>(IDC_VIDEO), &QLineEdit::textEdited, [this] { OnChangeVideo(); });
    Connect(AddBrowseButton(IDC_FIND_VIDEO, IDC_VIDEO), &QPushButton::clicked, [this] { OnPath(); });
    Connect(GetDlgItem<QPushButton>(IDC_COLOR), &QPushButton::clicked, [this] { OnColor(); });
}

void CBackgroundDlg::SetAttribute(const tCmdObjData& data) {
    CObjectAttributeDlg::SetAttribute(data);
    const auto& background = static_cast<const tBackgroundData&>(data);
    m_pObject = background.object;
    Take(Name, background.name);
    Take(Src, background.src);
    Take(Volume, background.volume);
    Take(Autostart, background.autostart);
    Take(X, background.x);
    Take(Y, background.y);
    Take(Width, background.width);
    Take(Height, background.height);
    Take(Color, background.color);
    Take(Mode, background.mode);

    const SIZE stage = m_pScene->GetBgSize();
    for (const tAxis& axis : kAxes) {
        if (!m_pObject || axis.PlacementIn(Value(Mode)) == BackgroundPlacement::Stretched) {
            Value(axis.extent).SetLong(stage.*axis.stageExtent);
        }
    }
    SaveForCancel();
    m_bAutoName = Value(Name).GetTSTR() == GetFileTitle();
}

void CBackgroundDlg::GetAttribute(tBackgroundData& data) {
    Give(Name, data.name);
    Give(Src, data.src);
    Give(Volume, data.volume);
    Give(Autostart, data.autostart);
    Give(Color, data.color);
    Give(X, data.x);
    Give(Y, data.y);
    Give(Width, data.width);
    Give(Height, data.height);
    Give(Mode, data.mode);
}

void CBackgroundDlg::OnInitDialog() {
    try {
        CObjectAttributeDlg::OnInitDialog();
        ShowColor();
        for (const tAxis& axis : kAxes) {
            GetDlgItem<QComboBox>(axis.listId)->setCurrentIndex(static_cast<int>(axis.PlacementIn(Value(Mode))));
        }
        LockControl();
    } catch (const CWmxException&) {
        g_Log.Empty();  // the dialog opens with what has been set up so far
    }
}

void CBackgroundDlg::OnOK() {
    UpdateEditPos();
    CObjectAttributeDlg::OnOK();
}

// --- Placement ---

void CBackgroundDlg::LockControl() {
    for (const tAxis& axis : kAxes) {
        const BackgroundPlacement placement = axis.PlacementIn(Value(Mode));
        GetDlgItem(axis.positionId)->setEnabled(placement == BackgroundPlacement::AsGiven);
        GetDlgItem(axis.extentId)->setEnabled(placement != BackgroundPlacement::Stretched);
    }
}

void CBackgroundDlg::OnChangeMode() {
    // A list selects nothing when the scene holds a placement that it does not offer.
    const auto chosen = [this](int listId) {
        return static_cast<BackgroundPlacement>(std::max(GetDlgItem<QComboBox>(listId)->currentIndex(), 0));
    };
    Value(Mode).SetLong(MakeBackgroundMode(chosen(IDC_X_MODE), chosen(IDC_Y_MODE)));
    LockControl();
    UpdateData(true);
    const SIZE stage = m_pScene->GetBgSize();
    for (const tAxis& axis : kAxes) {
        Place(axis.PlacementIn(Value(Mode)), stage.*axis.stageExtent, Value(axis.position), Value(axis.extent));
    }
    Preview(Hint::BgModeChanged);
    UpdateData(false);
}

void CBackgroundDlg::OnChangeNumber(Hint hint) {
    CObjectAttributeDlg::OnChangeNumber(hint);
    const auto followsExtent = [this](const tAxis& axis) { return axis.FollowsExtent(Value(Mode)); };
    if (hint == Hint::SizeChanged && std::ranges::any_of(kAxes, followsExtent)) Preview(Hint::BgModeChanged);
}

void CBackgroundDlg::UpdateEditPos() {
    CorrectFocusedField();
    if (!UpdateData(true)) return;
    const SIZE stage = m_pScene->GetBgSize();
    for (const tAxis& axis : kAxes) {
        if (axis.FollowsExtent(Value(Mode))) {
            Place(axis.PlacementIn(Value(Mode)), stage.*axis.stageExtent, Value(axis.position), Value(axis.extent));
        }
    }
    UpdateData(false);
}

// --- Colour ---

void CBackgroundDlg::ShowColor() {
    GetDlgItem<CZButtonCC>(IDC_COLOR)->SetBackgroundColor(ToColorRef(ColorOf(Value(Color))));
}

void CBackgroundDlg::OnColor() {
    const QColor color = QColorDialog::getColor(ColorOf(Value(Color)), this, {}, QColorDialog::DontUseNativeDialog);
    if (!color.isValid()) return;
    Value(Color).SetLong(static_cast<LONG>(color.rgb() & RGB_MASK));
    ShowColor();
    Preview(Hint::BgColorChanged);
}

// --- Video ---

void CBackgroundDlg::OnPath() {
    CFileDialogEx chooser(true, IDS_OPEN_VIDEO, {}, this);
    if (const std::optional<std::string> path = ChooseFile(chooser)) SetChosenFile(IDC_VIDEO, *path);
}

void CBackgroundDlg::OnChangeVideo() {
    UpdateData(true);
    FollowFileTitle(GetFileTitle());
}

std::string CBackgroundDlg::GetFileTitle() {
    std::string title(platform::WrittenFileNameOf(Value(Src).GetTSTR()));
    title = title.substr(0, title.find('.'));
    SetCompatibleName(title, false);
    return title;
}
