#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>

#include <QCheckBox>

namespace {

using namespace TimerAttribute;
using Dlg = CTimerAttributeDlg;

constexpr tAttributeField kFields[] = {
    {"", Dlg::IDC_NAME, "Name :", Name, FieldType::Name},
    {"", Dlg::IDC_AUTOSTART, "Autostart :", Autostart, FieldType::Boolean},
    {"", Dlg::IDC_PERIOD, "Period :", Period, FieldType::Long, InputMode::Number, {}, "ms"},
    {"Repeat", Dlg::IDC_INFINITE, "&Infinite", Repeat, FieldType::CheckBox},
    {"Repeat", Dlg::IDC_NUMBER, "Number :", Repeat, FieldType::Long, InputMode::Number},
};

constexpr tAttributeForm kForm{ObjectType::Timer, "Timer properties", kFields};

}  // namespace

CTimerAttributeDlg::CTimerAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object)
    : CObjectAttributeDlg(kForm, parent, views, object) {
    Connect(GetDlgItem<QCheckBox>(IDC_INFINITE), &QCheckBox::clicked, [this] { OnCheckInfinite(); });
}

void CTimerAttributeDlg::SetAttribute(const tCmdObjData& data) {
    CObjectAttributeDlg::SetAttribute(data);
    const auto& timer = static_cast<const tTimerData&>(data);
    Take(Name, timer.name);
    Take(Autostart, timer.autostart);
    Take(Period, timer.period);
    Take(Repeat, timer.repeat);
    m_bInfinite = Value(Repeat).GetLong() == CVariant::kInfinite;
    if (m_bInfinite) Value(Repeat).SetLong(1);
}

void CTimerAttributeDlg::GetAttribute(tTimerData& data) {
    Give(Name, data.name);
    Give(Autostart, data.autostart);
    Give(Period, data.period);
    data.repeat.SetInfiniteLong(m_bInfinite ? CVariant::kInfinite : Value(Repeat).GetLong());
}

void CTimerAttributeDlg::OnInitDialog() {
    MakeAutoName();
    CObjectAttributeDlg::OnInitDialog();
    OnCheckInfinite();
}

bool CTimerAttributeDlg::DoDataExchange(bool save) {
    auto& infinite = *GetDlgItem<QCheckBox>(IDC_INFINITE);
    if (save) {
        m_bInfinite = infinite.isChecked();
    } else {
        infinite.setChecked(m_bInfinite);
    }
    return CObjectAttributeDlg::DoDataExchange(save);
}

void CTimerAttributeDlg::OnCheckInfinite() {
    UpdateData(true);
    GetDlgItem(IDC_NUMBER)->setEnabled(!m_bInfinite);
}
