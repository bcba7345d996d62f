// The attribute dialogs of the two kinds of object that only raise events.
#pragma once

#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>

// "Background Event properties".
class CORVATH_API CBackgroundEventAttributeDlg : public CObjectAttributeDlg {
public:
    CBackgroundEventAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void SetAttribute(const tCmdObjData& data) override;
    void GetAttribute(tBackgroundEventData& data);

protected:
    void OnInitDialog() override;
};

// "Browser Event properties". A new record goes through InitData first: the event's default lies outside its range.
class CORVATH_API CBrowserEventAttributeDlg : public CObjectAttributeDlg {
public:
    enum : int { IDC_EVENT = 1019 };

    CBrowserEventAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void SetAttribute(const tCmdObjData& data) override;
    void GetAttribute(tBrowserEventData& data);

protected:
    void OnInitDialog() override;
};
