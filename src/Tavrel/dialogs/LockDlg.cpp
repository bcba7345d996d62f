#include <Tavrel/Pictures.h>
#include <Tavrel/dialogs/LockDlg.h>
#include <platform/ScopeExit.h>
#include <platform/Window.h>

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "Angles.h"

namespace {

constexpr char kMailboxClass[] = "vellastrom.lock";
constexpr int kNoWindow = -1;
constexpr int kTextWidth = 170;
constexpr int kSpacing = 14;

constexpr std::chrono::milliseconds kTickPeriod{30};
constexpr int kHandStep = 5;
constexpr int kTopOfFaceBegin = 255;  // the short hand moves while the long one is between these
constexpr int kTopOfFaceEnd = 285;
constexpr int kLongHandLength = 26;
constexpr int kShortHandLength = 15;
constexpr int kHandWidth = 9;
constexpr QRgb kHandColor = qRgb(230, 100, 80);

QPoint HandEnd(int angle, int length) {
    const double radians = Radians(angle);
    return tClockHands::kCentre +
           QPoint(static_cast<int>(length * std::cos(radians)), static_cast<int>(length * std::sin(radians)));
}

auto WholeSecondsNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::steady_clock::now());
}

}  // namespace

void tClockHands::Tick() {
    longAngle = Turned(longAngle, kHandStep);
    if (longAngle >= kTopOfFaceBegin && longAngle < kTopOfFaceEnd) shortAngle = Turned(shortAngle, kHandStep);
}

QPoint tClockHands::LongEnd() const {
    return HandEnd(longAngle, kLongHandLength);
}

QPoint tClockHands::ShortEnd() const {
    return HandEnd(shortAngle, kShortHandLength);
}

CLockDlg::CLockDlg(QWidget* parent, const QString& title, const QString& text, bool allowHide,
                   std::int32_t timeOutSeconds)
    : CDialogEx(parent, title),
      m_allowHide(allowHide),
      m_timeOut(timeOutSeconds),
      m_face(WmxLoadBitmap(IDB_CLOCK)),
      m_clock(AddLabel({})) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_clock->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QLabel* message = AddLabel(text, nullptr, IDC_TEXT);
    message->setAlignment(Qt::AlignCenter);
    message->setMinimumWidth(kTextWidth);
    QPushButton* hideButton = AddButton(IDC_HIDE, "&Hide");
    hideButton->setVisible(allowHide);

    auto* page = new QGridLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->setHorizontalSpacing(kSpacing);
    page->addWidget(m_clock, 0, 0, 2, 1);
    page->addWidget(message, 0, 1);
    page->addWidget(hideButton, 1, 1, Qt::AlignHCenter);
    page->setRowStretch(0, 1);

    Connect(hideButton, &QPushButton::clicked, [this] { EndDialog(IDCANCEL); });
    Connect(&m_timer, &QTimer::timeout, [this] { OnTimer(); });
}

int CLockDlg::DoModalEx(HWND* window, const std::function<void()>& start) {
    const auto onMessage = [this](HWND, UINT message, WPARAM result, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_LOCKDLG_CLOSE) return std::nullopt;
        EndDialog(static_cast<int>(result));
        return 1;
    };
    platform::RegisterClass({kMailboxClass, platform::DefWindowProc});  // from the second time on it is there already
    const HWND mailbox = platform::CreateWindow({kMailboxClass}, onMessage);
    if (mailbox == HWND::None) return kNoWindow;
    const platform::ScopeExit cleanUp([&] {
        m_timer.stop();
        platform::DestroyWindow(mailbox);
    });

    *window = mailbox;
    // What the worker posts waits in the queue until the dialog's loop runs.
    if (start) start();
    return DoModal();
}

void CLockDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DrawClock();
    m_timer.start(kTickPeriod);
    m_start = WholeSecondsNow();
}

void CLockDlg::OnCancel() {
    if (m_allowHide) CDialogEx::OnCancel();
}

bool CLockDlg::PreTranslateMessage(QWidget&, QEvent& event) {
    // Taking the second kind keeps a key from working as a mnemonic.
    return event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
}

void CLockDlg::closeEvent(QCloseEvent* event) {
    m_timer.stop();
    event->ignore();
}

void CLockDlg::OnTimer() {
    if (m_timeOut != kNoTimeOut && (WholeSecondsNow() - m_start).count() > m_timeOut) {
        m_timer.stop();
        EndDialog(IDCANCEL);
    }
    m_hands.Tick();
    DrawClock();
}

void CLockDlg::DrawClock() {
    QImage hands = m_face.convertToFormat(QImage::Format_RGB32);
    QImage clock = hands;
    hands.fill(Qt::white);
    {
        QPainter painter(&hands);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(kHandColor), kHandWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tClockHands::kCentre, m_hands.LongEnd());
        painter.drawLine(tClockHands::kCentre, m_hands.ShortEnd());
    }
    QPainter painter(&clock);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(0, 0, hands);
    painter.end();
    m_clock->setPixmap(QPixmap::fromImage(clock));
}
