#include <platform/Desktop.h>

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <iostream>
#include <mutex>

#include "Conversions.h"
#include "WindowState.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

struct PaletteEntry {
    QPalette::ColorRole role;
    COLORREF withoutApplication;
};

constexpr PaletteEntry PaletteEntryFor(SysColor color) {
    switch (color) {
        case SysColor::Window: return {QPalette::Base, kWhite};
        case SysColor::WindowText: return {QPalette::Text, kBlack};
        case SysColor::Highlight: return {QPalette::Highlight, MakeColor(48, 140, 198)};
        case SysColor::ButtonFace: return {QPalette::Button, MakeColor(239, 239, 239)};
        case SysColor::ButtonShadow: break;
    }
    return {QPalette::Dark, MakeColor(159, 159, 159)};
}

bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Without an application object there is no event loop and no screen: windows then work by SendMessage alone.
class QtDesktop final : public Desktop {
public:
    bool Pump() override {
        if (!QCoreApplication::instance()) return false;
        // In two steps, because some of Qt's dispatchers would deliver what is posted and then sleep all the same.
        m_woken = false;
        QCoreApplication::processEvents();
        if (!m_woken && !m_wakeQueued) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return !QCoreApplication::closingDown();
    }

    void Wake() override {
        QCoreApplication* const application = QCoreApplication::instance();
        if (!application || m_wakeQueued.exchange(true)) return;
        std::call_once(m_drainerMade, [&] { m_drainer = new Drainer(*this, *application->thread()); });
        QCoreApplication::postEvent(m_drainer, new QEvent(Drainer::Type()));
    }

    void WakeAt(std::optional<milliseconds> time) override {
        if (!QCoreApplication::instance()) return;
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_timer, &QTimer::timeout, [this] { Wake(); });
        }
        if (time) {
            m_timer->start(std::max(*time - Now(), milliseconds::zero()));
        } else {
            m_timer->stop();
        }
    }

    milliseconds Now() const override {
        return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }

    RECT WorkArea() const override {
        const QScreen* const screen = HasWidgets() ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? FromQt(screen->availableGeometry()) : RECT{};
    }

    int ScrollBarThickness() const override {
        return HasWidgets() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    }

    COLORREF Color(SysColor color) const override {
        const PaletteEntry entry = PaletteEntryFor(color);
        return HasWidgets() ? FromQt(QGuiApplication::palette().color(entry.role)) : entry.withoutApplication;
    }

private:
    // Drains what is posted, in the event loop's thread. A wake is an event of its own rather than a queued functor:
    // a functor is shared by the thread that posts it and the loop through a count that Qt keeps in its own library,
    // where the thread checker cannot see that the loop is done with it.
    class Drainer final : public QObject {
    public:
        Drainer(QtDesktop& desktop, QThread& loop) : m_desktop(desktop) { moveToThread(&loop); }

        static QEvent::Type Type() {
            static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
            return type;
        }

        bool event(QEvent* event) override {
            if (event->type() != Type()) return QObject::event(event);
            m_desktop.m_wakeQueued = false;
            m_desktop.m_woken = true;
            RunFromEventLoop(DispatchPending);
            return true;
        }

    private:
        QtDesktop& m_desktop;
    };

    std::atomic<bool> m_wakeQueued = false;
    bool m_woken = false;
    QPointer<QTimer> m_timer;  // the application's child
    std::once_flag m_drainerMade;
    Drainer* m_drainer = nullptr;  // lives as long as the process, as the desktop does
};

std::atomic<Desktop*> g_replacement = nullptr;
std::function<void(std::exception_ptr)> g_exceptionHandler;

void Describe(const std::exception_ptr& exception) noexcept {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        std::cerr << "Unhandled exception in a window procedure: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "Unhandled exception in a window procedure\n";
    }
}

}  // namespace

Desktop& GetDesktop() {
    static QtDesktop qtDesktop;
    Desktop* const replacement = g_replacement;
    return replacement ? *replacement : qtDesktop;
}

void SetDesktop(Desktop* desktop) {
    g_replacement = desktop;
}

void SetUnhandledExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    g_exceptionHandler = std::move(handler);
}

void RunFromEventLoop(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        ReleaseCapture();
        GetDesktop().Wake();  // for the messages behind the one that threw
        if (g_exceptionHandler) {
            g_exceptionHandler(std::current_exception());
        } else {
            Describe(std::current_exception());
        }
    }
}

}  // namespace platform
