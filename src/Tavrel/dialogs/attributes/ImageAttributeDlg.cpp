#include <Mordane/ErrorLog.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/controls/ButtonEx.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <QComboBox>
#include <QLineEdit>

#include "dialogs/attributes/CustomFileDlg.h"

namespace {

using namespace ImageAttribute;
using Dlg = CImageAttributeDlg;
using enum InputMode;

constexpr tPercent kWhole = 100;
constexpr tPercent kInitialTrigger = 255;

constexpr tAttributeField kFields[] = {
    {"", Dlg::IDC_NAME, "Name :", Name, FieldType::Name},
    {"", Dlg::IDC_SOURCE, "Source :", Src, FieldType::Path},
    {"", Dlg::IDC_ROLLOVER, "Rollover :", RolloverSrc, FieldType::Path},
    {"", Dlg::IDC_VISIBLE, "Visible :", Visible, FieldType::Boolean},
    {"", Dlg::IDC_CURSOR, "Cursor :", Cursor, FieldType::List},
    {"Position", Dlg::IDC_X, "X :", X, FieldType::Long, SignedInteger, Hint::PositionChanged},
    {"Position", Dlg::IDC_Y, "Y :", Y, FieldType::Long, SignedInteger, Hint::PositionChanged},
    {"Position", Dlg::IDC_Z, "Z :", ZIndex, FieldType::Long, SignedInteger, Hint::ZOrderChanged},
    {"Size", Dlg::IDC_WIDTH, "Width :", Width, FieldType::Percent, SignedDecimal, Hint::SizeChanged, "%"},
    {"Size", Dlg::IDC_HEIGHT, "Height :", Height, FieldType::Percent, SignedDecimal, Hint::SizeChanged, "%"},
    {"Transparency", Dlg::IDC_OPACITY, "Opacity :", Opacity, FieldType::WholePercent, Number, Hint::OpacityChanged,
     "%"},
    {"Transparency", Dlg::IDC_TRIGGER, "Trigger :", Trigger, FieldType::WholePercent, Number, {}, "%"},
};

constexpr tAttributePreview kPreviews[] = {
    Previewed<Hint::NameChanged, tHintNameChanged, Name>(),
    Previewed<Hint::PositionChanged, tHintPosChanged, X, Y>(PreviewLimit::Range),
    Previewed<Hint::SizeChanged, tHintSizeChanged, Width, Height>(PreviewLimit::Maximum),
    Previewed<Hint::SourceChanged, tHintSrcChanged, Src>(),
    Previewed<Hint::OpacityChanged, tHintOpacityChanged, Opacity>(PreviewLimit::Maximum),
    Previewed<Hint::ZOrderChanged, tHintZOrderChanged, ZIndex>(PreviewLimit::Maximum),
};

constexpr tAttributeForm kForm{ObjectType::Image, "Image properties", kFields, kPreviews};

// In the order of the attribute's allowed values.
constexpr UINT kCursorIcons[] = {
    IDI_CURSOR_ARROW,   IDI_CURSOR_CROSS,    IDI_CURSOR_FORBIDDEN, IDI_CURSOR_HAND,    IDI_CURSOR_HELP,
    IDI_CURSOR_ARROW,   IDI_CURSOR_SIZE_ALL, IDI_CURSOR_SIZE_NESW, IDI_CURSOR_SIZE_NS, IDI_CURSOR_SIZE_NWSE,
    IDI_CURSOR_SIZE_WE, IDI_CURSOR_TEXT,     IDI_CURSOR_UP_ARROW,  IDI_CURSOR_WAIT,    IDI_CURSOR_WORKING,
};

// "none" has a blank in place of a picture, so that its text lines up with the others.
QIcon CursorIcon(std::size_t index, std::string_view cursor) {
    if (index < std::size(kCursorIcons) && !platform::EqualsNoCase(cursor, "none")) {
        return WmxLoadIcon(kCursorIcons[index]);
    }
    QPixmap blank(kSmallIconSize, kSmallIconSize);
    blank.fill(Qt::transparent);
    return blank;
}

}  // namespace

CImageAttributeDlg::CImageAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object)
    : CObjectAttributeDlg(kForm, parent, views, object) {
    for (const AttributeId attribute : {Opacity, Width, Height}) Value(attribute).SetPercent(kWhole);
    Value(Trigger).SetPercent(kInitialTrigger);

    Connect(GetDlgItem<QLineEdit>(IDC_NAME), &QLineEdit::textEdited, [this] { OnChangeEditName(); });
    Connect(GetDlgItem<QLineEdit>(IDC_SOURCE), &QLineEdit::textEdited, [this] { OnChangeEditFilesource(); });
    Connect(AddBrowseButton(IDC_FIND_SOURCE, IDC_SOURCE), &QPushButton::clicked,
            [this] { OnFindImageFile(IDC_SOURCE); });
    Connect(AddBrowseButton(IDC_FIND_ROLLOVER, IDC_ROLLOVER), &QPushButton::clicked,
            [this] { OnFindImageFile(IDC_ROLLOVER); });
}

void CImageAttributeDlg::SetAttribute(const tCmdObjData& data) {
    WmxTrace(__LINE__, __FILE__, "Set Attributes");
    CObjectAttributeDlg::SetAttribute(data);
    const auto& image = static_cast<const tImageData&>(data);
    m_pObject = image.object;
    Take(Name, image.name, "Set name attributes");
    Take(Src, image.src, "Set src attributes");
    Take(RolloverSrc, image.rolloverSrc, "Set rollover attributes");
    Take(Visible, image.visible, "Set visibility attributes");
    Take(X, image.x, "Set x attributes");
    Take(Y, image.y, "Set y attributes");
    Take(ZIndex, image.zIndex, "Set zindex attributes");
    Take(Width, image.width, "Set width attributes");
    Take(Height, image.height, "Set height attributes");
    Take(Opacity, image.opacity, "Set opacity attributes");
    WmxTrace(__LINE__, __FILE__, "Set ZOrder attributes");
    Take(Trigger, image.trigger, "Set Trigger attributes");
    Take(Cursor, image.cursor, "Set cursor attribute");
    WmxTrace(__LINE__, __FILE__, "Save data for cancel");
    SaveForCancel();
}

void CImageAttributeDlg::GetAttribute(tImageData& data) {
    Give(Name, data.name, "Get name attribute");
    Give(Src, data.src, "Get src attribute");
    Give(Visible, data.visible, "Get visibility attribute");
    Give(RolloverSrc, data.rolloverSrc, "Get rolloversrc attribute");
    Give(X, data.x, "Get x attribute");
    Give(Y, data.y, "Get y attribute");
    Give(ZIndex, data.zIndex, "Get zindex attribute");
    Give(Opacity, data.opacity, "Get opacity attribute");
    Give(Width, data.width, "Get width attribute");
    Give(Height, data.height, "Get height attribute");
    WmxTrace(__LINE__, __FILE__, "Get zorder attribute");
    Give(Trigger, data.trigger, "Get trigger attribute");
    Give(Cursor, data.cursor, "Get cursor attribute");
}

void CImageAttributeDlg::OnInitDialog() {
    FillCursorList();
    MakeAutoName();
    CObjectAttributeDlg::OnInitDialog();
}

void CImageAttributeDlg::FillCursorList() {
    auto& list = *GetDlgItem<QComboBox>(IDC_CURSOR);
    list.clear();
    list.setIconSize({kSmallIconSize, kSmallIconSize});
    const std::vector<std::string> cursors = GetDefault(Cursor).allowedValues;
    for (std::size_t index = 0; index < cursors.size(); ++index) {
        list.addItem(CursorIcon(index, cursors[index]), ToQString(cursors[index]));
    }
    list.setMaxVisibleItems(list.count());
}

bool CImageAttributeDlg::DoDataExchange(bool save) {
    auto& cursors = *GetDlgItem<QComboBox>(IDC_CURSOR);
    if (!save) {
        cursors.setCurrentIndex(cursors.findText(ToQString(Value(Cursor).GetTText())));
    } else if (cursors.currentIndex() < 0) {
        Value(Cursor).ReleaseData();
    } else {
        Value(Cursor).SetTHandle(cursors.currentText().toStdString());
    }
    return CObjectAttributeDlg::DoDataExchange(save);
}

void CImageAttributeDlg::OnFindImageFile(int fieldId) {
    CCustomFileDlg chooser(true, IDS_OPEN_IMAGE, this);
    if (const std::optional<std::string> path = ChooseFile(chooser)) SetChosenFile(fieldId, GetRelPath(*path));
}

void CImageAttributeDlg::OnChangeEditFilesource() {
    UpdateData(true);
    std::string title(platform::WrittenFileNameOf(Value(Src).GetTSTR()));
    title = title.substr(0, title.rfind('.'));
    SetCompatibleName(title, true);
    if (FollowFileTitle(title)) Preview(Hint::NameChanged);
    Preview(Hint::SourceChanged);
}

void CImageAttributeDlg::OnChangeEditName() {
    CObjectAttributeDlg::OnChangeEditName();
    Preview(Hint::NameChanged);
}
