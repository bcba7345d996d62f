#include <Tavrel/controls/ZToolTip.h>

#include <QPainter>

#include <cmath>

#include "Angles.h"
#include "Widgets.h"

namespace {

constexpr int kFontHeight = 13;
constexpr int kDistanceFromPoint = 50;
constexpr int kDistanceBelowPoint = 20;
constexpr int kInset = 5;
constexpr int kBandPadding = 3;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;

constexpr int kPointerRoom = 15;
constexpr int kPointerHalfHeight = 4;
constexpr int kPointerWidth = 7;
constexpr std::chrono::milliseconds kSwayPeriod{30};
constexpr int kSwayStep = 10;  // degrees
constexpr int kSwayWidth = 5;

}  // namespace

void CZToolTip::Create(QWidget* owner, int width, int height, int maxLength) {
    setParent(owner, Qt::ToolTip | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(PanelFont(kFontHeight));
    resize(width, height);
    m_maxLength = maxLength;
}

void CZToolTip::HideTT() {
    hide();
    m_item = nullptr;
}

QSize CZToolTip::Measure(const QString& text) const {
    return fontMetrics().size(Qt::TextExpandTabs, text);
}

int CZToolTip::TitleBandHeight() const {
    return Measure(m_title).height() + 2 * kBandPadding;
}

void CZToolTip::ShowBeside(QPoint point, const QString& title, const QString& text, int titleRoom) {
    m_title = title;
    m_text = text;
    const QSize body = Measure(text);
    const QSize size(std::max(Measure(title).width() + titleRoom, body.width()) + 2 * kInset,
                     TitleBandHeight() + body.height() + 2 * kInset);
    QRect place = KeepOnScreen({point + QPoint(kDistanceFromPoint, 0), size}, point);
    // Pushed back by the edge of the screen, the tip would hide the item that it describes.
    if (place.left() < point.x() + kDistanceFromPoint) {
        place = KeepOnScreen(place.translated(0, kDistanceBelowPoint), point);
    }
    setGeometry(place);
    show();
    update();
}

void CZToolTip::PaintBands(QPainter& painter, int titleIndent) const {
    const QRect band(0, 0, width(), TitleBandHeight());
    const QRect body = rect().adjusted(0, band.height(), 0, 0);
    painter.fillRect(band, palette().brush(QPalette::Active, QPalette::Highlight));
    painter.fillRect(body, palette().toolTipBase());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawLine(body.topLeft(), body.topRight());

    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(band.adjusted(kInset + titleIndent, 0, 0, 0), kTextFlags, m_title);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(body.adjusted(kInset, 0, 0, 0), kTextFlags, m_text);
}

void CZToolTipAddEvent::ShowTT(const _tTTShowHDR& request) {
    ShowBeside(request.point, request.title, request.text, 0);
}

void CZToolTipAddEvent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBands(painter, 0);
}

CZToolTipNCB::CZToolTipNCB() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = Turned(m_angle, kSwayStep);
        update(0, 0, width(), TitleBandHeight());
    });
}

void CZToolTipNCB::Create(QWidget* owner, int width, int height, int maxLength, int swayRoom) {
    CZToolTip::Create(owner, width, height, maxLength);
    m_swayRoom = swayRoom;
}

void CZToolTipNCB::ShowTT(const _tTTShowHDR& request) {
    if (!isVisible()) m_timer.start(kSwayPeriod);
    QString text = request.text.left(MaxLength());
    if (request.ellipsis || request.text.size() > MaxLength()) text += u"...";
    ShowBeside(request.point, request.title + u' ', text, m_swayRoom + kPointerRoom);
}

void CZToolTipNCB::HideTT() {
    m_timer.stop();
    CZToolTip::HideTT();
}

int CZToolTipNCB::GetSway() const {
    return static_cast<int>(std::abs(std::sin(Radians(m_angle)) * kSwayWidth));
}

void CZToolTipNCB::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBands(painter, kPointerRoom + GetSway());

    const QPoint pointer[] = {{0, -kPointerHalfHeight}, {kPointerWidth, 0}, {0, kPointerHalfHeight}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kInset + 1, TitleBandHeight() / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(QPalette::Active, QPalette::HighlightedText));
    painter.drawPolygon(pointer, std::size(pointer));
}
