// The confirmations that the user can ask not to see again.
#pragma once

#include <Tavrel/Resource.h>
#include <Tavrel/dialogs/DialogEx.h>
#include <platform/Unknown.h>

#include <functional>

struct IHidableDlgManager;

// Once it has been confirmed with its box ticked, DoModal answers IDOK unseen, unless Shift is held. Without the
// manager component it is always shown.
class CORVATH_API CHidableDlg : public CDialogEx {
public:
    static constexpr int IDC_DONT_WARN = 1000;

    // Throws for an id that is none of the confirmations' in Resource.h.
    CHidableDlg(UINT templateId, QWidget* parent);
    ~CHidableDlg() override;

    int DoModal() override;

    // Replaces the look at the keyboard that tells whether Shift is down. Returns the probe that was there.
    using ShiftProbe = std::function<bool()>;
    static ShiftProbe SetShiftProbe(ShiftProbe probe);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    bool IsHiddenByUser() const;

    TComPtr<IHidableDlgManager> m_manager;
    std::string m_key;
};

class CORVATH_API CReallyQuitDlg : public CHidableDlg {
public:
    explicit CReallyQuitDlg(QWidget* parent = nullptr) : CHidableDlg(IDD_REALLY_QUIT, parent) {}
};

class CORVATH_API CReallyDeleteMRUDlg : public CHidableDlg {
public:
    explicit CReallyDeleteMRUDlg(QWidget* parent = nullptr) : CHidableDlg(IDD_REALLY_DELETE_MRU, parent) {}
};

class CORVATH_API CSaveBeforeExternalEdit : public CHidableDlg {
public:
    explicit CSaveBeforeExternalEdit(QWidget* parent = nullptr) : CHidableDlg(IDD_SAVE_BEFORE_EXTERNAL_EDIT, parent) {}
};

class CORVATH_API CWarnUpdateZEMLVersionDlg : public CHidableDlg {
public:
    explicit CWarnUpdateZEMLVersionDlg(QWidget* parent = nullptr) : CHidableDlg(IDD_WARN_UPDATE_ZEML_VERSION, parent) {}
};
