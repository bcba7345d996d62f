#pragma once

#include <Tavrel/dialogs/DialogEx.h>

#include <string>

// Shows the bug report that is about to be sent, and asks what happened and who is writing. The members are shown by
// DoModal and read back on OK only; their line breaks are CR LF.
class CORVATH_API CBugCommentDlg : public CDialogEx {
public:
    enum : int { IDC_NAME = 1000, IDC_COMPANY = 1001, IDC_EMAIL = 1002, IDC_COMMENT = 1031, IDC_REPORT = 1032 };

    explicit CBugCommentDlg(QWidget* parent = nullptr);

    std::string m_strComment;
    std::string m_strReport;
    std::string m_strCompany;
    std::string m_strEmail;
    std::string m_strName;

protected:
    bool DoDataExchange(bool save) override;
};
