#include "EditorFixture.h"

#include <Tavrel/dialogs/LockDlg.h>
#include <platform/Text.h>
#include <support/media/Media.h>

#include <QLineEdit>

namespace test {

using platform::Concat;

EditorFixture::EditorFixture() {
    InitWindowClass();
    m_editor.emplace([this] { m_lastFrameClosed = true; });
    WritePicture(ScratchPath("red.png"), 40, 30, {0xFFFF0000});
}

EditorFixture::~EditorFixture() {
    for (const tMessageBox& box : m_messageBoxes) ADD_FAILURE() << "Unexpected message: " << box.text.toStdString();
    m_editor.reset();
    UninitWindowClass();
}

std::string EditorFixture::WriteScene(std::string_view name, std::string_view elements, std::string_view version) {
    return WriteFile(ScratchPath(name),
                     Concat("<?xml version=\"1.0\"?>\n<!DOCTYPE ZEML PUBLIC \"+//Vellastrom//Vellastrom Stream Markup ",
                            "Language//US\" \"zeml.dtd\">\n<ZEML><BEGIN_STREAM version=\"", version, "\"/>\n", elements,
                            "\n<END_STREAM/></ZEML>"));
}

std::string EditorFixture::Image(std::string_view name, int x, int y, std::string_view rest) {
    return Concat("<IMG name=\"", name, "\" src=\"red.png\" x=\"", std::to_string(x), "\" y=\"", std::to_string(y),
                  "\" ", rest);
}

void EditorFixture::Use(CSceneFrameWnd& frame) {
    m_frame = &frame;
    Activate(frame);
    Settle();
}

void EditorFixture::Settle() {
    do {
        QApplication::processEvents();
    } while (platform::IsMessageWaiting());
}

void EditorFixture::Press(const char* keys) const {
    Activate(*m_frame);
    const QKeyCombination key = QKeySequence(keys)[0];
    QTest::keyClick(m_frame->windowHandle(), key.key(), key.keyboardModifiers());
    Settle();
}

void EditorFixture::Press(const char* keys, const User& user) const {
    const ModalUser player(user,
                           [](const QWidget& dialog) { return dynamic_cast<const CLockDlg*>(&dialog) != nullptr; });
    Press(keys);
    EXPECT_TRUE(player.HasActed()) << keys;
}

bool EditorFixture::Run(UINT command) const {
    const bool ran = SendCommand(m_frame, command);
    Settle();
    return ran;
}

bool EditorFixture::IsEnabled(UINT command) const {
    CCmdUI state;
    return UpdateCommand(m_frame, command, state) && state.IsEnabled();
}

EditorFixture::User EditorFixture::ChooseFile(const std::string& path) {
    return [path](QWidget& chooser) {
        auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
        name->setText(ToQString(path));
        QTest::keyClick(name, Qt::Key_Return);
    };
}

QPoint EditorFixture::ToWidget(QPoint scenePoint) const {
    POINT origin{};
    platform::SendMessage(Stage().Handle(), SCM_GETBMPCOORDS, 0, &origin);
    const POINT offset = platform::GetClientArea(Stage().Handle()).TopLeft() - origin;
    return scenePoint + QPoint(offset.x, offset.y);
}

void EditorFixture::Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers) const {
    point = ToWidget(point);
    QMouseEvent event(type, point, Stage().mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
    QApplication::sendEvent(&Stage(), &event);
}

void EditorFixture::StartDrag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const {
    Mouse(QEvent::MouseButtonPress, from, button, modifiers);
    // The first move only tells a drag from a click.
    Mouse(QEvent::MouseMove, (from + to) / 2, button, modifiers);
    Mouse(QEvent::MouseMove, to, button, modifiers);
}

void EditorFixture::Drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const {
    StartDrag(from, to, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, button, modifiers);
    Settle();
}

void EditorFixture::ClickStage(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const {
    Mouse(QEvent::MouseButtonPress, point, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, point, button, modifiers);
    Settle();
}

void EditorFixture::ClickObject(int row, Qt::KeyboardModifiers modifiers) const {
    const CSceneTreeView& list = m_frame->GetObjectList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.topLevelItem(row)).center());
    Settle();
}

std::string EditorFixture::Text() const {
    return platform::ToUtf8(Scene().SerializeString());
}

QRect EditorFixture::Shown(std::string_view name) const {
    SCMITEM item{.item = Stage().ItemOf(Scene().GetObject(name)), .mask = SCIF_RECT};
    platform::SendMessage(Stage().Handle(), SCM_GETITEM, 0, &item);
    return {item.rect.left, item.rect.top, item.rect.Width(), item.rect.Height()};
}

QRgb EditorFixture::PixelAt(QPoint point) const {
    Settle();
    return platform::GrabWindow(Stage().Handle()).pixel(ToWidget(point));
}

QString EditorFixture::Listed() const {
    const CSceneTreeView& list = m_frame->GetObjectList();
    QStringList names;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        names.append(list.topLevelItem(row)->text(0) + (list.topLevelItem(row)->isSelected() ? "*" : ""));
    }
    return names.join(u' ');
}

}  // namespace test
