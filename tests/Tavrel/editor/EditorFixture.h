#pragma once

#include <Ondrix/Ondrix.h>
#include <Tavrel/controls/Tab.h>
#include <Tavrel/editor/SceneEditor.h>
#include <support/Files.h>
#include <support/ui/UiTest.h>

#include <QApplication>

#include "editor/SceneFrameWnd.h"
#include "editor/views/SceneGraphicView.h"
#include "editor/views/SceneTreeView.h"
#include "editor/views/ValidationView.h"

namespace test {

// The whole editor, and a user at the frame that was opened last. Points are in scene pixels at actual size.
class EditorFixture : public UiTest {
protected:
    using User = std::function<void(QWidget& dialog)>;

    EditorFixture();
    ~EditorFixture() override;

    // A scene of these elements in the scratch folder, beside a 40 x 30 picture "red.png".
    static std::string WriteScene(std::string_view name, std::string_view elements, std::string_view version = "1.2");
    static std::string Image(std::string_view name, int x, int y, std::string_view rest = "/>");

    void Use(CSceneFrameWnd& frame);
    void Open(std::string_view elements) { Use(m_editor->OpenScene(WriteScene("Scene.zeml", elements))); }

    // Lets everything that is queued happen.
    static void Settle();
    void Press(const char* keys) const;
    // The user acts in the first dialog that comes up, that of a compile aside.
    void Press(const char* keys, const User& user) const;
    bool Run(UINT command) const;
    bool IsEnabled(UINT command) const;
    static User ChooseFile(const std::string& path);

    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) const;
    // Queues the press and the moves, but not the release.
    void StartDrag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = {}) const;
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {}) const;
    void ClickStage(QPoint point, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) const;
    void ClickObject(int row, Qt::KeyboardModifiers modifiers = {}) const;

    IZDocScene& Scene() const { return m_frame->GetDocument().Scene(); }
    CSceneGraphicView& Stage() const { return m_frame->GetStage(); }
    CTab& Tabs() const { return static_cast<CTab&>(*m_frame->findChild<QTabWidget*>()); }
    HWND MarkupWindow() const {
        return static_cast<platform::WindowWidget*>(Tabs().GetView(CSceneFrameWnd::MarkupTab))->Handle();
    }
    std::string Text() const;
    // Where the stage has the object.
    QRect Shown(std::string_view name) const;
    QRgb PixelAt(QPoint point) const;
    // The names in the object list, with a star behind those that are selected.
    QString Listed() const;
    std::string TakeMessage() { return UiTest::TakeMessage().toStdString(); }

    std::optional<CSceneEditor> m_editor;
    CSceneFrameWnd* m_frame = nullptr;
    bool m_lastFrameClosed = false;

private:
    QPoint ToWidget(QPoint scenePoint) const;
};

}  // namespace test
