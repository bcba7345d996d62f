#include <Mordane/ErrorLog.h>
#include <Tavrel/Library.h>
#include <Tavrel/Pictures.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <platform/Numbers.h>

#include <QApplication>
#include <QMessageBox>

namespace {

MessageBoxHandler g_handler;

QMessageBox::StandardButtons ToStandardButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: break;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

int AskUser(QWidget* parent, const tMessageBox& message) {
    QMessageBox box(QMessageBox::NoIcon, message.caption, message.text, ToStandardButtons(message.buttons),
                    parent ? parent : QApplication::activeWindow());
    // The box may come up under the user's fingers, and its Yes may cost work.
    if (message.buttons == MessageButtons::YesNo) box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(WmxLoadIcon(message.icon).pixmap(kLargeIconSize));
    switch (box.exec()) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDCANCEL;
    }
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        const CWmxException current = WmxCurrentException();
        if (current.Message()) return current.what();
        return "Error 0x" + platform::ToHex(static_cast<std::uint32_t>(current.Code()));
    }
}

}  // namespace

int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons, UINT icon) {
    const tMessageBox message{text, caption.isEmpty() ? QApplication::applicationName() : caption, buttons, icon};
    return g_handler ? g_handler(message) : AskUser(parent, message);
}

void ShowError(QWidget* parent, const std::exception_ptr& error) {
    ShowMessageBox(parent, ToQString(Describe(error)), LoadResourceString(IDS_ERROR_CAPTION), MessageButtons::Ok,
                   IDI_ERROR);
    g_Log.Empty();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(g_handler, std::move(handler));
}
