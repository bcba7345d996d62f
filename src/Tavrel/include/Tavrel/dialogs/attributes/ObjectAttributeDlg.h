#pragma once

#include <Quellan/IZDocScene.h>
#include <Tavrel/dialogs/DialogEx.h>
#include <Tavrel/dialogs/attributes/AttributeTables.h>

#include <map>

class CButtonEx;
class CFileDialogEx;

// The base of the dialogs that edit one scene object:
//
//     CTimerAttributeDlg dialog(frame, views, record.object);  // a null object for one that is yet to be added
//     dialog.SetAttribute(record);
//     if (dialog.DoModal() == IDOK) dialog.GetAttribute(record);
//
// A dialog never changes the document. It shows some changes in the views while they are typed, and takes them back on
// Cancel. Failures of the document are raised as CWmxException. `views` must outlive the dialog.
class CORVATH_API CObjectAttributeDlg : public CDialogEx {
public:
    enum : int { IDC_NAME = 1000 };

    // Fills the dialog from a record of its own kind. A value that is unset shows what the object has, or for a new
    // object the default; a new object without a name gets an automatic one, unless it is the background.
    virtual void SetAttribute(const tCmdObjData& data);

    // Whether an object of the scene other than `object` has exactly that name.
    static bool IsNameAlreadyDefine(const IZDocScene& scene, ObjectHandle object, std::string_view name);
    // Whether scripts give the name a meaning of their own.
    static bool IsSystemName(std::string_view name);
    // Gives an empty `name` the type's default name with the first free number, and then sets `made`.
    static void SetAutoName(ObjectType type, const IZDocScene& scene, ObjectHandle object, std::string& name,
                            bool& made);
    // Makes a file title usable as the name of an image or a video.
    static void SetCompatibleName(std::string& name, bool image);

    // The way from the document's folder to the file, with back-slashes; `path` itself when there is no such way.
    std::string GetRelPath(const std::string& path) const;

protected:
    // `form` is a static table.
    CObjectAttributeDlg(const tAttributeForm& form, QWidget* parent, IViewSubscribtion& views, ObjectHandle object);

    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Reading passes over a field that holds no number, and then answers false.
    bool DoDataExchange(bool save) override;

    virtual void OnChangeEditName();
    // A number whose field names that hint has been typed.
    virtual void OnChangeNumber(Hint hint);
    // Shows every number in its normal form.
    void UpdateOnKillFocus();
    // Holds the number that is being typed to its range: Enter confirms the dialog without the field being left.
    void CorrectFocusedField();

    // The attribute as the dialog now has it.
    CVariant& Value(AttributeId attribute) { return m_values[attribute]; }
    tDefaultAttribute GetDefault(AttributeId attribute) const;

    // One step of SetAttribute and of GetAttribute. A value that the dialog has unset is not given.
    void Take(AttributeId attribute, const CVariant& value, std::string_view trace = {});
    void Give(AttributeId attribute, CVariant& value, std::string_view trace = {});

    void SaveForCancel() { m_savedValues = m_values; }
    void Preview(Hint hint);

    void MakeAutoName();
    // Names the object after a file, unless it has a name of the user's. True when it did.
    bool FollowFileTitle(const std::string& compatibleTitle);

    // A "..." button, placed and tabbed to after the field.
    CButtonEx* AddBrowseButton(int id, int fieldId);
    // Nothing when the user cancels, or has been told that the file's name is refused.
    std::optional<std::string> ChooseFile(CFileDialogEx& chooser);
    void SetChosenFile(int fieldId, const std::string& path);

    ObjectHandle m_pObject;
    bool m_bAutoName = false;  // the name is the dialog's, not the user's
    const TComPtr<IZDocScene> m_pScene;

private:
    using Values = std::map<AttributeId, CVariant>;

    const tAttributeField* ReadFields();
    void CheckName();
    void ReportBadNumber(const tAttributeField& field);
    void UpdateOKButton();
    bool CanPreview() const;

    const tAttributeForm& m_form;
    IViewSubscribtion& m_pViewSubs;
    Values m_values;
    Values m_savedValues;
};
