#include <platform/WindowWidget.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "Conversions.h"
#include "Cursors.h"
#include "WindowState.h"

namespace platform {
namespace {

constexpr Bar kBars[] = {Bar::Horizontal, Bar::Vertical};
constexpr int kWheelLinesPerPage = 25;

constexpr std::pair<int, UINT> kVirtualKeys[] = {
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},   {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},   {Qt::Key_Delete, VK_DELETE},
};

struct MouseButton {
    Qt::MouseButton button;
    UINT key;
    UINT flag;
};

constexpr MouseButton kMouseButtons[] = {
    {Qt::LeftButton, VK_LBUTTON, MK_LBUTTON},
    {Qt::RightButton, VK_RBUTTON, MK_RBUTTON},
    {Qt::MiddleButton, VK_MBUTTON, MK_MBUTTON},
};

constexpr std::pair<int, ScrollRequest> kScrollRequests[] = {
    {QAbstractSlider::SliderSingleStepSub, ScrollRequest::LineBackward},
    {QAbstractSlider::SliderSingleStepAdd, ScrollRequest::LineForward},
    {QAbstractSlider::SliderPageStepSub, ScrollRequest::PageBackward},
    {QAbstractSlider::SliderPageStepAdd, ScrollRequest::PageForward},
    {QAbstractSlider::SliderToMinimum, ScrollRequest::Start},
    {QAbstractSlider::SliderToMaximum, ScrollRequest::End},
    {QAbstractSlider::SliderMove, ScrollRequest::ThumbTrack},
};

template <class Value, std::size_t kCount>
std::optional<Value> LookUp(const std::pair<int, Value> (&table)[kCount], int wanted) {
    for (const auto& [key, value] : table) {
        if (key == wanted) return value;
    }
    return std::nullopt;
}

std::optional<UINT> VirtualKeyFor(int key) {
    const bool isItsOwnCode = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    return isItsOwnCode ? static_cast<UINT>(key) : LookUp(kVirtualKeys, key);
}

HeldKeys HeldKeysFor(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    HeldKeys held{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                  modifiers.testFlag(Qt::AltModifier)};
    for (const MouseButton& entry : kMouseButtons) {
        if (buttons.testFlag(entry.button)) held.buttons |= entry.flag;
    }
    return held;
}

// Drawing leaves anything in the alpha bytes, and Qt would pass them on to the screen or a file.
QImage OpaqueCopy(HWND handle, const RECT& area) {
    QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::black);
    const PixelSpan pixels{reinterpret_cast<Pixel*>(image.bits()), area.Size()};
    if (const auto window = FindWindow(handle); window && window->surface) {
        Dc(pixels).BitBlt(POINT{} - area.TopLeft(), window->surface->Pixels());
    }
    std::for_each(pixels.Row(0), pixels.Row(area.Height()), [](Pixel& pixel) { pixel |= ToPixel(kBlack); });
    return image;
}

}  // namespace

class WindowWidget::Presenter final : public WindowPresenter {
public:
    explicit Presenter(WindowWidget& widget) : m_widget(widget) {}

    void SurfaceChanged() override { m_widget.update(); }
    void ScrollBarsChanged() override { m_widget.PlaceScrollBars(); }
    void CursorChanged() override { m_widget.setCursor(ToQCursor(GetCursor(m_widget.m_window))); }

private:
    WindowWidget& m_widget;
};

WindowWidget::WindowWidget(HWND window, QWidget* parent)
    : QWidget(parent), m_window(window), m_presenter(std::make_unique<Presenter>(*this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (const Bar bar : kBars) {
        auto* const widget = new QScrollBar(bar == Bar::Horizontal ? Qt::Horizontal : Qt::Vertical, this);
        widget->setCursor(Qt::ArrowCursor);
        widget->setAttribute(Qt::WA_NoMousePropagation);
        connect(widget, &QScrollBar::actionTriggered, this, [this, bar](int action) { PostScroll(bar, action); });
        m_bars[static_cast<std::size_t>(bar)] = widget;
    }
    if (const auto state = FindWindow(window)) state->presenter = m_presenter.get();
    if (const RECT bounds = GetWindowRect(window); !bounds.IsEmpty()) resize(bounds.Width(), bounds.Height());
    PlaceScrollBars();
}

WindowWidget::~WindowWidget() {
    if (const auto state = FindWindow(m_window)) state->presenter = nullptr;
    RunFromEventLoop([this] { DestroyWindow(m_window); });
}

bool WindowWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (GetCapture() != m_window) break;
            event->accept();  // or Delete and Undo would act in the middle of a drag
            return true;
        case QEvent::Show: window()->installEventFilter(this); break;
        case QEvent::WindowActivate: PostMessage(m_window, WM_ACTIVATE, WA_ACTIVE); break;
        case QEvent::WindowDeactivate: PostMessage(m_window, WM_ACTIVATE, WA_INACTIVE); break;
        case QEvent::PaletteChange: PostMessage(m_window, WM_SYSCOLORCHANGE); break;
        default: break;
    }
    return InjectEvent(*event) || QWidget::event(event);
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || GetCapture() != m_window) return QWidget::eventFilter(watched, event);
    event->ignore();
    return true;
}

// True when the event is used up. Nothing runs here: a drag's loop must not start inside one of Qt's input handlers.
bool WindowWidget::InjectEvent(QEvent& event) {
    if (!isEnabled() && event.isInputEvent()) return false;
    const auto mouse = [&](InputKind kind) {
        InjectMouse(kind, static_cast<const QMouseEvent&>(event));
        return true;
    };
    switch (event.type()) {
        case QEvent::MouseMove: return mouse(InputKind::Move);
        case QEvent::MouseButtonPress: return mouse(InputKind::ButtonDown);
        case QEvent::MouseButtonRelease: return mouse(InputKind::ButtonUp);
        case QEvent::MouseButtonDblClick: return mouse(InputKind::DoubleClick);
        case QEvent::KeyPress: return InjectKey(InputKind::KeyDown, static_cast<const QKeyEvent&>(event));
        case QEvent::KeyRelease: return InjectKey(InputKind::KeyUp, static_cast<const QKeyEvent&>(event));
        case QEvent::Leave: Inject(m_window, {InputKind::Leave}); return false;
        case QEvent::FocusIn: Inject(m_window, {InputKind::FocusIn}); return false;
        case QEvent::FocusOut: {
            // A menu's command is meant for the window that had the focus, as it was.
            const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
            const bool toMenu = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
            Inject(m_window, {toMenu ? InputKind::Interrupt : InputKind::FocusOut});
            return false;
        }
        default: return false;
    }
}

void WindowWidget::InjectMouse(InputKind kind, const QMouseEvent& event) {
    const POINT point{SaturateToInt(std::floor(event.position().x())), SaturateToInt(std::floor(event.position().y()))};
    Input input{kind, point, 0, HeldKeysFor(event.modifiers(), event.buttons())};
    for (const MouseButton& entry : kMouseButtons) {
        if (entry.button == event.button()) input.key = entry.key;
    }
    Inject(m_window, input);
}

bool WindowWidget::InjectKey(InputKind kind, const QKeyEvent& event) {
    const auto key = VirtualKeyFor(event.key());
    if (!key) return GetCapture() == m_window;
    // A held key repeats as pairs of release and press.
    if (kind == InputKind::KeyUp && event.isAutoRepeat()) return true;
    Inject(m_window, {kind, {}, *key, HeldKeysFor(event.modifiers(), QGuiApplication::mouseButtons())});
    return true;
}

void WindowWidget::PostScroll(Bar bar, int action) {
    const auto request = LookUp(kScrollRequests, action);
    if (!request) return;
    QScrollBar& widget = *m_bars[static_cast<std::size_t>(bar)];
    const UINT message = bar == Bar::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    PostMessage(m_window, message, MakeScrollParam(*request, widget.sliderPosition()));
    // How far a line or a page goes is for the window to say.
    if (request != ScrollRequest::ThumbTrack) widget.setSliderPosition(widget.value());
}

void WindowWidget::PlaceScrollBars() {
    const RECT client = GetClientArea(m_window);
    const SIZE whole = GetWindowRect(m_window).Size();
    for (const Bar bar : kBars) {
        const ScrollBar record = GetScrollBar(m_window, bar);
        QScrollBar& widget = *m_bars[static_cast<std::size_t>(bar)];
        widget.setGeometry(ToQt(bar == Bar::Horizontal ? RECT{client.left, client.bottom, client.right, whole.cy}
                                                       : RECT{client.right, client.top, whole.cx, client.bottom}));
        widget.setRange(0, Saturate(std::max<std::int64_t>(std::int64_t{record.max} - record.page + 1, 0)));
        widget.setPageStep(record.page);
        widget.setSingleStep(std::max(1, record.page / kWheelLinesPerPage));
        if (!widget.isSliderDown()) widget.setValue(record.pos);
        widget.setVisible(record.shown);
    }
}

// The wheel works the scroll bars from anywhere in the window; with Shift, the horizontal one.
void WindowWidget::wheelEvent(QWheelEvent* event) {
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) ||
                          std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QScrollBar* const bar = m_bars[static_cast<std::size_t>(sideways ? Bar::Horizontal : Bar::Vertical)];
    event->setModifiers(Qt::NoModifier);
    if (bar->isVisible() && GetCapture() == HWND::None) static_cast<QObject*>(bar)->event(event);
    event->accept();
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QPainter(this).drawImage(event->rect().topLeft(), OpaqueCopy(m_window, FromQt(event->rect())));
}

// Painted at once, because Qt shows the new size before it runs anything that is queued.
void WindowWidget::resizeEvent(QResizeEvent*) {
    RunFromEventLoop([this] {
        MoveWindow(m_window, FromQt(geometry()));
        if (const auto state = FindWindow(m_window)) PaintIfInvalid(*state);
    });
}

QImage GrabWindow(HWND window) {
    return OpaqueCopy(window, MakeRect(GetWindowRect(window).Size()));
}

}  // namespace platform
