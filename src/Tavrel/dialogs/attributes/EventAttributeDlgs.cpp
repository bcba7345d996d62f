#include <Tavrel/dialogs/attributes/EventAttributeDlgs.h>

namespace {

constexpr tAttributeField kBackgroundEventFields[] = {
    {"", CObjectAttributeDlg::IDC_NAME, "Name :", kNameAttribute, FieldType::Name},
};

constexpr tAttributeField kBrowserEventFields[] = {
    {"", CObjectAttributeDlg::IDC_NAME, "Name :", kNameAttribute, FieldType::LongName},
    {"", CBrowserEventAttributeDlg::IDC_EVENT, "Event :", BrowserEventAttribute::Event, FieldType::Long,
     InputMode::Number},
};

constexpr tAttributeForm kBackgroundEventForm{ObjectType::BackgroundEvent, "Background Event properties",
                                              kBackgroundEventFields};
constexpr tAttributeForm kBrowserEventForm{ObjectType::BrowserEvent, "Browser Event properties", kBrowserEventFields};

}  // namespace

CBackgroundEventAttributeDlg::CBackgroundEventAttributeDlg(QWidget* parent, IViewSubscribtion& views,
                                                           ObjectHandle object)
    : CObjectAttributeDlg(kBackgroundEventForm, parent, views, object) {}

void CBackgroundEventAttributeDlg::SetAttribute(const tCmdObjData& data) {
    CObjectAttributeDlg::SetAttribute(data);
    Take(kNameAttribute, static_cast<const tBackgroundEventData&>(data).name, "Set name attribute");
}

void CBackgroundEventAttributeDlg::GetAttribute(tBackgroundEventData& data) {
    Give(kNameAttribute, data.name, "Get name attribute");
}

void CBackgroundEventAttributeDlg::OnInitDialog() {
    MakeAutoName();
    CObjectAttributeDlg::OnInitDialog();
}

CBrowserEventAttributeDlg::CBrowserEventAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object)
    : CObjectAttributeDlg(kBrowserEventForm, parent, views, object) {}

void CBrowserEventAttributeDlg::SetAttribute(const tCmdObjData& data) {
    CObjectAttributeDlg::SetAttribute(data);
    const auto& record = static_cast<const tBrowserEventData&>(data);
    Take(kNameAttribute, record.name, "Set name attribute");
    Take(BrowserEventAttribute::Event, record.event, "Set event attribute");
}

void CBrowserEventAttributeDlg::GetAttribute(tBrowserEventData& data) {
    Give(kNameAttribute, data.name, "Get name attribute");
    Give(BrowserEventAttribute::Event, data.event, "Get event attribute");
}

void CBrowserEventAttributeDlg::OnInitDialog() {
    MakeAutoName();
    CObjectAttributeDlg::OnInitDialog();
}
