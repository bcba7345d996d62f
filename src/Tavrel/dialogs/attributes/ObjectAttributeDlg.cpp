#include <Mordane/ErrorLog.h>
#include <Quellan/IZDocument.h>
#include <Tavrel/Library.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/controls/ButtonEx.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>
#include <helpers/FileDialogEx.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <QBoxLayout>

#include <algorithm>

#include "dialogs/attributes/AttributeFields.h"

namespace {

constexpr int kGapAboveButtons = 6;

TComPtr<IZDocScene> SceneOf(IViewSubscribtion& views) {
    TComPtr<IZDocScene> scene;
    Check(views.QueryInterface(IID_IVellaDocumentScene, scene.PutVoid()));
    return scene;
}

}  // namespace

CObjectAttributeDlg::CObjectAttributeDlg(const tAttributeForm& form, QWidget* parent, IViewSubscribtion& views,
                                         ObjectHandle object)
    : CDialogEx(parent, form.title), m_pObject(object), m_pScene(SceneOf(views)), m_form(form), m_pViewSubs(views) {
    auto* page = new QVBoxLayout(this);
    FixSize(*page);
    LayOutFields(form.fields, *this, *page);
    page->addSpacing(kGapAboveButtons);
    page->addLayout(AddButtonRow());

    for (const tAttributeField& field : form.fields) {
        auto* edit = GetDlgItem<CEditEx>(field.id);
        if (edit) Connect(edit, &CEditEx::FocusLost, [this] { UpdateOnKillFocus(); });
        if (field.hint) Connect(edit, &CEditEx::textEdited, [this, hint = *field.hint] { OnChangeNumber(hint); });
    }
}

// --- Between record and dialog ---

void CObjectAttributeDlg::SetAttribute(const tCmdObjData& data) {
    if (data.kind != m_form.type) WmxThrow(E_INVALIDARG);
}

tDefaultAttribute CObjectAttributeDlg::GetDefault(AttributeId attribute) const {
    tDefaultAttribute description;
    Check(m_pScene->GetObjectDefaultAttributeFromType(m_form.type, attribute, description));
    return description;
}

void CObjectAttributeDlg::Take(AttributeId attribute, const CVariant& value, std::string_view trace) {
    if (!trace.empty()) WmxTrace(__LINE__, __FILE__, trace);
    CVariant taken = value;
    if (!taken.IsSet() && m_pObject) taken = m_pScene->GetAttribute(m_pObject, attribute);
    if (!taken.IsSet()) taken = attribute == kNameAttribute ? CVariant::String("") : GetDefault(attribute).defaultValue;
    Value(attribute) = FitValue(*std::ranges::find(m_form.fields, attribute, &tAttributeField::attribute), taken);
}

void CObjectAttributeDlg::Give(AttributeId attribute, CVariant& value, std::string_view trace) {
    if (!trace.empty()) WmxTrace(__LINE__, __FILE__, trace);
    if (Value(attribute).IsSet()) value = Value(attribute);
}

// --- Between dialog and fields ---

void CObjectAttributeDlg::OnInitDialog() {
    UpdateData(false);
    UpdateOKButton();
    auto* name = GetDlgItem<QLineEdit>(IDC_NAME);
    name->setFocus();
    name->selectAll();
    for (const tAttributeField& field : m_form.fields) {
        if (IsNumber(field)) SetRange(field, *GetDlgItem(field.id), GetDefault(field.attribute));
    }
}

bool CObjectAttributeDlg::DoDataExchange(bool save) {
    if (save) return ReadFields() == nullptr;
    for (const tAttributeField& field : m_form.fields) WriteField(field, *GetDlgItem(field.id), Value(field.attribute));
    return true;
}

// Returns a field that could not be read, if there is one.
const tAttributeField* CObjectAttributeDlg::ReadFields() {
    const tAttributeField* unreadable = nullptr;
    for (const tAttributeField& field : m_form.fields) {
        if (!ReadField(field, *GetDlgItem(field.id), Value(field.attribute))) unreadable = &field;
    }
    return unreadable;
}

// A bad number stays in its field until it is reported, so that OK finds it too, whether it comes first or the report:
// a click on OK or a Tab onto it takes the focus from the field before OK is pressed. Cancel gets no report: pressing
// the mouse on it takes the focus as well, and a report then would keep the dialog open.
void CObjectAttributeDlg::UpdateOnKillFocus() {
    if (UpdateData(true)) {
        UpdateData(false);
        return;
    }
    Post([this] {
        if (!isVisible() || focusWidget() == GetDlgItem(IDCANCEL)) return;
        if (const tAttributeField* field = ReadFields()) ReportBadNumber(*field);
    });
}

void CObjectAttributeDlg::ReportBadNumber(const tAttributeField& field) {
    // The field gets its last good value back first, or losing the focus to the box would report it again.
    auto* edit = GetDlgItem<CEditEx>(field.id);
    WriteField(field, *edit, Value(field.attribute));
    edit->ApplyLeaveCheck();
    ShowMessageBox(this, field.type == FieldType::Percent ? "Please enter a number." : "Please enter an integer.");
    edit->setFocus();
    edit->selectAll();
}

void CObjectAttributeDlg::CorrectFocusedField() {
    auto* edit = qobject_cast<CEditEx*>(focusWidget());
    if (!edit) return;
    const auto field = std::ranges::find(m_form.fields, GetControlId(*edit), &tAttributeField::id);
    if (!IsNumber(*field)) return;
    // An empty field keeps its value, where leaving it would give it the default.
    if (edit->text().isEmpty()) WriteField(*field, *edit, Value(field->attribute));
    edit->ApplyLeaveCheck();
}

void CObjectAttributeDlg::OnOK() {
    CorrectFocusedField();
    if (const tAttributeField* field = ReadFields()) return ReportBadNumber(*field);
    try {
        CheckName();
        CDialogEx::OnOK();
    } catch (const CWmxException&) {
        ShowError(this, std::current_exception());
    }
    g_Log.Empty();
}

// --- The name ---

void CObjectAttributeDlg::UpdateOKButton() {
    GetDlgItem(IDOK)->setEnabled(!Value(kNameAttribute).GetTSTR().empty());
}

void CObjectAttributeDlg::OnChangeEditName() {
    m_bAutoName = false;
    UpdateData(true);
    UpdateOKButton();
}

void CObjectAttributeDlg::MakeAutoName() {
    std::string name = Value(kNameAttribute).GetTSTR();
    SetAutoName(m_form.type, *m_pScene, m_pObject, name, m_bAutoName);
    Value(kNameAttribute).SetTSTR(name);
}

bool CObjectAttributeDlg::FollowFileTitle(const std::string& compatibleTitle) {
    if (!m_bAutoName && !Value(kNameAttribute).GetTSTR().empty()) return false;
    m_bAutoName = true;
    Value(kNameAttribute).SetTSTR(compatibleTitle);
    UpdateData(false);
    UpdateOKButton();
    return true;
}

// --- Previews ---

bool CObjectAttributeDlg::CanPreview() const {
    return m_pObject && m_pScene->IsSceneObject(m_pObject);
}

void CObjectAttributeDlg::OnChangeNumber(Hint hint) {
    if (UpdateData(true)) Preview(hint);
}

void CObjectAttributeDlg::Preview(Hint hint) {
    if (!CanPreview()) return;
    const tAttributePreview& preview = *std::ranges::find(m_form.previews, hint, &tAttributePreview::hint);
    preview.send(m_pViewSubs, m_pObject, [&](AttributeId attribute) {
        return LimitValue(Value(attribute), preview.limit, GetDefault(attribute));
    });
}

void CObjectAttributeDlg::OnCancel() {
    const auto saved = [this](AttributeId attribute) { return m_savedValues[attribute]; };
    const auto differs = [&](AttributeId attribute) { return Value(attribute) != saved(attribute); };
    for (const tAttributePreview& preview : m_form.previews) {
        if (CanPreview() && std::ranges::any_of(preview.attributes, differs)) {
            preview.send(m_pViewSubs, m_pObject, saved);
        }
    }
    CDialogEx::OnCancel();
}

// --- Files ---

CButtonEx* CObjectAttributeDlg::AddBrowseButton(int id, int fieldId) {
    QWidget& field = *GetDlgItem(fieldId);
    auto* button = Add<CButtonEx>(id);
    button->SetIcons(WmxLoadIcon(IDI_BROWSE), WmxLoadIcon(IDI_BROWSE_FOCUSED));
    button->setAccessibleName("...");
    button->setFixedSize(button->sizeHint().width(), field.sizeHint().height());
    PlaceBeside(field, *button);
    return button;
}

std::optional<std::string> CObjectAttributeDlg::ChooseFile(CFileDialogEx& chooser) {
    if (chooser.DoModal() != IDOK) return std::nullopt;
    const QString path = chooser.GetPathName();
    if (!path.contains(u'&')) return path.toStdString();
    ShowMessageBox(this, LoadResourceString(IDS_AMPERSAND_IN_FILE_NAME).replace("%s", path));
    return std::nullopt;
}

void CObjectAttributeDlg::SetChosenFile(int fieldId, const std::string& path) {
    auto* field = GetDlgItem<QLineEdit>(fieldId);
    field->setText(ToQString(path));
    emit field->textEdited(field->text());
    GetDlgItem(IDOK)->setFocus();
}

std::string CObjectAttributeDlg::GetRelPath(const std::string& path) const {
    const std::string document = Query<IZDocument>(m_pScene)->GetPath();
    return document.empty() ? path : platform::RelativePath(path, platform::FolderOf(platform::ResolvePath(document)));
}
