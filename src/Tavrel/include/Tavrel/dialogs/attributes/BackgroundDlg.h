#pragma once

#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>

// "Background properties". It previews the position, size, colour and placement. The name follows the video file until
// the user types one.
class CORVATH_API CBackgroundDlg : public CObjectAttributeDlg {
public:
    enum : int {
        IDC_X = 1011,
        IDC_Y = 1012,
        IDC_VIDEO = 1023,
        IDC_FIND_VIDEO = 1026,
        IDC_AUTOSTART = 1027,
        IDC_VOLUME = 1034,
        IDC_WIDTH = 1058,
        IDC_HEIGHT = 1059,
        IDC_COLOR = 1192,
        IDC_X_MODE = 1193,
        IDC_Y_MODE = 1194,
    };

    CBackgroundDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void SetAttribute(const tCmdObjData& data) override;
    void GetAttribute(tBackgroundData& data);

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnChangeNumber(Hint hint) override;

private:
    void OnPath();
    void OnChangeVideo();
    void OnChangeMode();
    void OnColor();

    void LockControl();
    void UpdateEditPos();
    void ShowColor();
    std::string GetFileTitle();
};
