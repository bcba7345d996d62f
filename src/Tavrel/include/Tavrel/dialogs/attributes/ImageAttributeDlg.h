#pragma once

#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>

// "Image properties". It previews the name, source, position, z-order, size and opacity. An automatic name follows the
// source file until the user types one.
class CORVATH_API CImageAttributeDlg : public CObjectAttributeDlg {
public:
    enum : int {
        IDC_FIND_SOURCE = 1006,
        IDC_SOURCE = 1007,
        IDC_ROLLOVER = 1008,
        IDC_FIND_ROLLOVER = 1009,
        IDC_X = 1011,
        IDC_Y = 1012,
        IDC_Z = 1013,
        IDC_WIDTH = 1014,
        IDC_HEIGHT = 1015,
        IDC_OPACITY = 1017,
        IDC_TRIGGER = 1018,
        IDC_CURSOR = 1019,
        IDC_VISIBLE = 1023,
    };

    CImageAttributeDlg(QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void SetAttribute(const tCmdObjData& data) override;
    virtual void GetAttribute(tImageData& data);

protected:
    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnChangeEditName() override;

private:
    void FillCursorList();
    void OnFindImageFile(int fieldId);
    void OnChangeEditFilesource();
};
