#pragma once

#include <Tavrel/dialogs/DialogEx.h>

#include <QImage>
#include <QTimer>

#include <chrono>
#include <functional>

// Posted to the lock dialog's window, from any thread. wParam: the result with which the dialog ends.
inline constexpr UINT WM_LOCKDLG_CLOSE = 0x7400;

// The hands of the lock dialog's clock. Angles are in degrees, clockwise from three o'clock.
struct CORVATH_API tClockHands {
    static constexpr QPoint kCentre{98, 107};  // in the picture of the face

    int longAngle = 330;
    int shortAngle = 0;

    void Tick();
    QPoint LongEnd() const;
    QPoint ShortEnd() const;
};

// Keeps the user waiting, before a turning clock, until a worker thread posts WM_LOCKDLG_CLOSE. No key and no close
// box ends it; only the Hide button and the time-out do, where it has them, with IDCANCEL.
class CORVATH_API CLockDlg : public CDialogEx {
public:
    enum : int { IDC_TEXT = 1056, IDC_HIDE = 1068 };
    static constexpr std::int32_t kNoTimeOut = -1;

    CLockDlg(QWidget* parent, const QString& title, const QString& text, bool allowHide, std::int32_t timeOutSeconds);

    // Writes the handle to post to, and only then calls `start`, which is the place to start the worker. Once this has
    // returned, what is posted to the handle is dropped. -1 when there can be no window.
    int DoModalEx(HWND* window, const std::function<void()>& start = {});

protected:
    void OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    bool PreTranslateMessage(QWidget& widget, QEvent& event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTimer();
    void DrawClock();

    bool m_allowHide;
    std::int32_t m_timeOut;
    std::chrono::time_point<std::chrono::steady_clock, std::chrono::seconds> m_start;
    tClockHands m_hands;
    QImage m_face;
    QLabel* m_clock;
    QTimer m_timer;
};
