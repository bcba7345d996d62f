#pragma once

#include <Bexlar/SceneTypes.h>
#include <Tavrel/dialogs/DialogEx.h>

#include <QTimer>

#include <memory>
#include <string>

class CChoiceTreeCtrl;
class CEditEx;
class CEventPropertiesBox;
class CEventsEditor;
class CEventsTreeCtrl;
class QTreeWidgetItem;
struct IZDocScene;
struct tCmdObjData;
struct tHItemData;

// Edits the events of one scene object. The scene is left alone until OK, which hands the document all the changes as
// one step of its history. A document call that fails comes out of DoModal as a CWmxException.
//
//     CEventsDlg dialog(frame);
//     dialog.SetAttribute(record, document);
//     dialog.DoModal();
class CORVATH_API CEventsDlg : public CDialogEx {
public:
    enum : int {
        IDC_VALUE_LABEL = 1003,
        IDC_ATTRIBUTES_LABEL = 1004,
        IDC_PARAMETER_LABEL = 1006,
        IDC_EVENTS_TREE = 1014,
        IDC_CHOOSE_EVENT = 1015,
        IDC_CHOICE_TREE = 1016,
        IDC_TEMPLATE_LIST = 1022,
        IDC_ATTRIBUTE_LIST = 1027,
        IDC_VALUE_FIELD = 1028,
        IDC_DELETE_EVENT = 1030,
        IDC_UNIT_LABEL = 1035,
        IDC_TIME_FIELD = 1038,
        IDC_TIME_LABEL = 1039,
        IDC_ADD_EVENT = 1051,
        IDC_PROPERTIES = 1067,
    };

    explicit CEventsDlg(QWidget* parent = nullptr);
    ~CEventsDlg() override;

    // Names the object, before DoModal. The document is borrowed and must outlive the dialog's run.
    void SetAttribute(const tCmdObjData& record, IZDocScene& document);

    // The running dialog's own history. No key or button leads here.
    void Undo();
    void Redo();

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(QWidget& widget, QEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void ConnectControls();

    void UpdateDlg(const tHItemData& item);
    bool OnKeyDown(const QWidget& widget, int key);
    void _AddEvent(const QTreeWidgetItem* choice);
    void OnDeleteEvent();

    void OnSetfocusField(const CEditEx& field);
    void OnChangeField(CEditEx& field);
    void _CEditKillFocus();
    void LeaveProperties();
    bool ReportRefusal();

    void OnChooseEvent();
    void OnTimer();
    void SetPanOpen(bool open);
    void SetPanWidth(int panWidth);
    void UpdateAddButton();

    void RestorePlacement();
    void _Quit();

    ObjectHandle m_object;
    IZDocScene* m_document = nullptr;
    std::unique_ptr<CEventsEditor> m_editor;
    std::string m_refusal;  // why the last edit was taken back, until the author has been told

    bool m_panOpen = false;
    int m_panWidth = 0;
    int m_closedWidth = 0;    // of the window when the pan began to move; a window manager reports sizes late
    int m_answeredWidth = 0;  // the last that the window system reported
    int m_ticksUnanswered = 0;
    QTimer m_panTimer;

    CEventsTreeCtrl* m_eventsTree;
    CEventPropertiesBox* m_properties;
    QPushButton* m_chooseButton;
    QPushButton* m_deleteButton;
    CChoiceTreeCtrl* m_choiceTree;
    QPushButton* m_addButton;
};
