#pragma once

#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>

// "Timer properties".
class CORVATH_API CTimerAttributeDlg : public CObjectAttributeDlg {
public:
    enum : int { IDC_PERIOD = 1001, IDC_NUMBER = 1002, IDC_AUTOSTART = 1027, IDC_INFINITE = 1030 };

    CTimerAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void SetAttribute(const tCmdObjData& data) override;
    void GetAttribute(tTimerData& data);

protected:
    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    void OnCheckInfinite();

    bool m_bInfinite = false;
};
