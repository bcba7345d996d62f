#include <Tavrel/dialogs/DialogEx.h>

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "Widgets.h"

namespace {

constexpr int kButtonSpacing = 6;

}  // namespace

CDialogEx::CDialogEx(QWidget* parent, const QString& title) : QDialog(parent) {
    setWindowTitle(title);
}

int CDialogEx::DoModal() {
    m_result.reset();
    OnInitDialog();
    if (!m_result) {
        qApp->installEventFilter(this);
        exec();
        qApp->removeEventFilter(this);
    }
    // The loop also ends when the dialog is hidden or the program quits.
    if (!m_result) m_result = IDCANCEL;
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    return *m_result;
}

void CDialogEx::EndDialog(int result) {
    if (m_result) return;
    m_result = result;
    done(result == IDOK ? Accepted : Rejected);
}

void CDialogEx::accept() {
    Guard([this] { OnOK(); });
}

void CDialogEx::reject() {
    Guard([this] { OnCancel(); });
}

void CDialogEx::OnException(const std::exception_ptr& error) {
    if (!m_error) m_error = error;
    EndDialog(IDCANCEL);
}

void CDialogEx::OnInitDialog() {
    UpdateData(false);
}

void CDialogEx::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialogEx::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialogEx::FixSize(QLayout& page) {
    page.setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

bool CDialogEx::DoDataExchange(bool) {
    return true;
}

bool CDialogEx::PreTranslateMessage(QWidget&, QEvent&) {
    return false;
}

void CDialogEx::Post(std::function<void()> handler) {
    QTimer::singleShot(0, &m_connections, [this, handler = std::move(handler)] { Guard(handler); });
}

bool CDialogEx::eventFilter(QObject* watched, QEvent* event) {
    if (!event->isInputEvent() || !watched->isWidgetType()) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (widget.window() != this) return false;
    bool swallowed = false;
    Guard([&] { swallowed = PreTranslateMessage(widget, *event); });
    if (swallowed) event->accept();
    return swallowed;
}

QLabel* CDialogEx::AddLabel(const QString& text, QWidget* buddy, int id) {
    QLabel* label = NewLabel(this, text, id);
    label->setBuddy(buddy);
    return label;
}

QPushButton* CDialogEx::AddButton(int id, const QString& text) {
    auto* button = Add<QPushButton>(id, text);
    button->setDefault(id == IDOK);
    if (id == IDOK) Connect(button, &QPushButton::clicked, [this] { OnOK(); });
    if (id == IDCANCEL) Connect(button, &QPushButton::clicked, [this] { OnCancel(); });
    return button;
}

QBoxLayout* CDialogEx::AddButtonRow(const QString& ok, const QString& cancel) {
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    row->addStretch();
    if (!ok.isEmpty()) row->addWidget(AddButton(IDOK, ok));
    if (!cancel.isEmpty()) row->addWidget(AddButton(IDCANCEL, cancel));
    return row;
}
