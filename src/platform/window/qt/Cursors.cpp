#include "Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {
namespace {

constexpr int kCursorSize = 32;

// White shapes with a black line inside a white halo show on any ground.
QCursor DrawCursor(const QPainterPath& body, const QPainterPath& marks, QPoint hotSpot) {
    constexpr qreal kHaloWidth = 3.5;
    constexpr qreal kLineWidth = 1.5;
    QPixmap pixmap(kCursorSize, kCursorSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QPainterPath& path : {body, marks}) painter.strokePath(path, QPen(Qt::white, kHaloWidth));
        painter.fillPath(body, Qt::white);
        painter.fillPath(marks, Qt::black);
        for (const QPainterPath& path : {body, marks}) painter.strokePath(path, QPen(Qt::black, kLineWidth));
    }
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

void AddLine(QPainterPath& path, QPointF from, QPointF to) {
    path.moveTo(from);
    path.lineTo(to);
}

QCursor Magnifier(bool plus) {
    constexpr QPoint kCentre(10, 10);
    QPainterPath lens;
    lens.addEllipse(kCentre, 7.5, 7.5);
    QPainterPath marks;
    AddLine(marks, {16, 16}, {23, 23});
    AddLine(marks, {7, 10}, {13, 10});
    if (plus) AddLine(marks, {10, 7}, {10, 13});
    return DrawCursor(lens, marks, kCentre);
}

// An up-and-down arrow, beside a picture of what the drag changes.
QCursor Adjuster(const QPainterPath& body, QPainterPath marks) {
    AddLine(marks, {6, 6}, {6, 18});
    marks.addPolygon(QPolygonF({{6, 3}, {3, 7}, {9, 7}, {6, 3}}));
    marks.addPolygon(QPolygonF({{6, 21}, {3, 17}, {9, 17}, {6, 21}}));
    return DrawCursor(body, marks, {6, 12});
}

QCursor ZOrderCursor() {
    QPainterPath back;
    back.addRect(14, 5, 9, 9);
    QPainterPath front;
    front.addRect(18, 10, 9, 9);
    return Adjuster(back, front);
}

QCursor OpacityCursor() {
    const QRectF disc(14, 5, 14, 14);
    QPainterPath whole;
    whole.addEllipse(disc);
    QPainterPath half(disc.center());
    half.arcTo(disc, -90, 180);
    half.closeSubpath();
    return Adjuster(whole, half);
}

}  // namespace

QCursor ToQCursor(Cursor cursor) {
    switch (cursor) {
        case Cursor::Arrow: break;
        case Cursor::IBeam: return Qt::IBeamCursor;
        case Cursor::SizeAll: return Qt::SizeAllCursor;
        case Cursor::SizeNS: return Qt::SizeVerCursor;
        case Cursor::SizeWE: return Qt::SizeHorCursor;
        case Cursor::SizeNWSE: return Qt::SizeFDiagCursor;
        case Cursor::SizeNESW: return Qt::SizeBDiagCursor;
        case Cursor::OpenHand: return Qt::OpenHandCursor;
        case Cursor::ClosedHand: return Qt::ClosedHandCursor;
        case Cursor::Rollover: return Qt::PointingHandCursor;
        case Cursor::ZOrder: return ZOrderCursor();
        case Cursor::Opacity: return OpacityCursor();
        case Cursor::ZoomIn: return Magnifier(true);
        case Cursor::ZoomOut: return Magnifier(false);
    }
    return Qt::ArrowCursor;
}

}  // namespace platform
