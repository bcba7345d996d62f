#pragma once

#include <platform/Window.h>
#include <platform/WindowInput.h>

#include <QImage>
#include <QWidget>

#include <array>

class QScrollBar;

namespace platform {

// Shows a window among Qt's widgets and hands it the user's input. The widget owns the window: it keeps it at its own
// size, and destroys it in its destructor. A host whose subclass hook uses its own members removes the hook first.
class CORVATH_API WindowWidget : public QWidget {
public:
    explicit WindowWidget(HWND window, QWidget* parent = nullptr);
    ~WindowWidget() override;

    HWND Handle() const { return m_window; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Presenter;

    bool InjectEvent(QEvent& event);
    void InjectMouse(InputKind kind, const QMouseEvent& event);
    bool InjectKey(InputKind kind, const QKeyEvent& event);
    void PostScroll(Bar bar, int action);
    void PlaceScrollBars();

    HWND m_window;
    std::unique_ptr<Presenter> m_presenter;
    std::array<QScrollBar*, 2> m_bars{};  // children, indexed by Bar
};

// A copy of all that the window shows, scroll bars aside.
CORVATH_API QImage GrabWindow(HWND window);

}  // namespace platform
