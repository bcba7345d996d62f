#include <Lunnet/IHidableDlgManager.h>
#include <Mordane/Exception.h>
#include <Tavrel/Library.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/Resource.h>
#include <Tavrel/dialogs/HidableDlg.h>
#include <platform/Components.h>
#include <platform/Tables.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>

namespace {

struct tConfirmation {
    UINT id;
    UINT icon;
    const char* ok;
    const char* cancel;
    const char* text;
};

constexpr tConfirmation kConfirmations[] = {
    {IDD_REALLY_QUIT, IDI_QUESTION, "&Yes", "&No", "Really Quit ?"},
    {IDD_REALLY_DELETE_MRU, IDI_QUESTION, "&OK", "&Cancel", "Do you really want to delete recent file list ?"},
    {IDD_SAVE_BEFORE_EXTERNAL_EDIT, IDI_QUESTION, "&Yes", "&No", "Your document will be saved\nContinue?"},
    {IDD_WARN_UPDATE_ZEML_VERSION, IDI_INFORMATION, "OK", "",
     "This file has been edited in an older version of ZEML and will be upgraded to ZEML version 1.2.\n\n"
     "This operation can be undone."},
};

constexpr int kTextWidth = 300;
constexpr int kSpacing = 14;

CHidableDlg::ShiftProbe g_isShiftDown = [] {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
};

}  // namespace

CHidableDlg::CHidableDlg(UINT templateId, QWidget* parent)
    : CDialogEx(parent, "corvath"), m_key(LoadResourceString(static_cast<std::int32_t>(templateId)).toStdString()) {
    const tConfirmation* confirmation = platform::FindRowById(kConfirmations, templateId);
    if (!confirmation) WmxThrow(E_INVALIDARG);
    if (Failed(platform::CoCreateInstance(CLSID_HidableDlgManager, m_manager))) m_manager.Reset();

    QLabel* icon = AddLabel({});
    icon->setPixmap(WmxLoadIcon(confirmation->icon).pixmap(kLargeIconSize));
    QLabel* text = AddLabel(confirmation->text);
    text->setWordWrap(true);
    text->setMinimumWidth(kTextWidth);

    auto* page = new QGridLayout(this);
    FixSize(*page);
    page->setSpacing(kSpacing);
    page->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    page->addWidget(icon, 0, 0, Qt::AlignTop);
    page->addWidget(text, 0, 1);
    page->addWidget(Add<QCheckBox>(IDC_DONT_WARN, LoadResourceString(IDS_DONT_WARN_AGAIN)), 1, 1);
    page->addLayout(AddButtonRow(confirmation->ok, confirmation->cancel), 2, 0, 1, 2);
    GetDlgItem(IDOK)->setFocus();
}

CHidableDlg::~CHidableDlg() = default;

int CHidableDlg::DoModal() {
    return IsHiddenByUser() && !g_isShiftDown() ? IDOK : CDialogEx::DoModal();
}

CHidableDlg::ShiftProbe CHidableDlg::SetShiftProbe(ShiftProbe probe) {
    return std::exchange(g_isShiftDown, std::move(probe));
}

void CHidableDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    GetDlgItem<QCheckBox>(IDC_DONT_WARN)->setChecked(IsHiddenByUser());
}

void CHidableDlg::OnOK() {
    if (m_manager) m_manager->SetDlgState(m_key, GetDlgItem<QCheckBox>(IDC_DONT_WARN)->isChecked());
    CDialogEx::OnOK();
}

bool CHidableDlg::IsHiddenByUser() const {
    return m_manager && m_manager->GetDlgState(m_key);
}
