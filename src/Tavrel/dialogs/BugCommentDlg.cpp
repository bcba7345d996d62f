#include <Tavrel/dialogs/BugCommentDlg.h>
#include <platform/Text.h>

#include <QBoxLayout>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

namespace {

constexpr QSize kInitialSize(620, 540);
constexpr int kReportTabWidth = 20;

constexpr struct {
    int id;
    const char* label;
    std::string CBugCommentDlg::*member;
} kLineFields[] = {
    {CBugCommentDlg::IDC_NAME, "Name :", &CBugCommentDlg::m_strName},
    {CBugCommentDlg::IDC_COMPANY, "Company :", &CBugCommentDlg::m_strCompany},
    {CBugCommentDlg::IDC_EMAIL, "e-mail :", &CBugCommentDlg::m_strEmail},
};

}  // namespace

CBugCommentDlg::CBugCommentDlg(QWidget* parent) : CDialogEx(parent, "Enter Bug Comment") {
    auto* page = new QVBoxLayout(this);
    page->addWidget(AddLabel("Something unexpected has occured in Corvath\nBug report :"));
    auto* report = Add<QPlainTextEdit>(IDC_REPORT);
    report->setReadOnly(true);
    report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report->setTabStopDistance(kReportTabWidth);
    page->addWidget(report, 3);

    auto* sender = new QFormLayout;
    for (const auto& field : kLineFields) {
        auto* line = Add<QLineEdit>(field.id);
        line->setMaxLength(std::numeric_limits<int>::max());  // Qt's own limit would cut what the user wrote
        sender->addRow(field.label, line);
    }
    page->addLayout(sender);

    page->addWidget(
        AddLabel("Please enter a description of this bug below and click Send to Vellastrom.\n"
                 "If you have already sent this report, click Cancel."));
    auto* comment = Add<QPlainTextEdit>(IDC_COMMENT);
    comment->setTabChangesFocus(true);
    page->addWidget(comment, 2);
    page->addLayout(AddButtonRow("&Send to Vellastrom"));

    GetDlgItem(IDC_NAME)->setFocus();
    resize(kInitialSize);
}

bool CBugCommentDlg::DoDataExchange(bool save) {
    auto& comment = *GetDlgItem<QPlainTextEdit>(IDC_COMMENT);
    if (save) {
        // The report cannot be edited, so it is not read back. Qt's fields drop the CR of a line break.
        m_strComment = platform::ReplaceAll(comment.toPlainText().toStdString(), "\n", "\r\n");
        for (const auto& field : kLineFields) {
            this->*field.member = GetDlgItem<QLineEdit>(field.id)->text().toStdString();
        }
    } else {
        GetDlgItem<QPlainTextEdit>(IDC_REPORT)->setPlainText(ToQString(m_strReport));
        comment.setPlainText(ToQString(m_strComment));
        for (const auto& field : kLineFields) GetDlgItem<QLineEdit>(field.id)->setText(ToQString(this->*field.member));
    }
    return true;
}
