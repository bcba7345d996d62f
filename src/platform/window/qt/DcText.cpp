#include <platform/Dc.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "Conversions.h"

namespace platform {
namespace {

constexpr int kCharactersPerTab = 8;
constexpr int kQuarterTurn = 90;

bool HasFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont ToQFont(const Font& font) {
    QFont result = font.face.empty() ? QFont() : QFont(QString::fromStdString(font.face));
    result.setPixelSize(std::max(font.height, 1));
    // The light faces of the usual substitutes are too faint to read at a ruler's size.
    result.setWeight(static_cast<QFont::Weight>(std::clamp<int>(font.weight, QFont::Normal, QFont::Black)));
    // Callers add up the widths of pieces of text, so these must be whole pixels, whatever stands beside them.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Calls `visit` with each run between tabs and its offset. Returns the length of the whole.
template <class Visitor>
int ForEachRun(const QFontMetrics& metrics, std::string_view text, Visitor visit) {
    int x = 0;
    while (true) {
        const std::size_t tab = text.find('\t');
        const QString run = ToQString(text.substr(0, tab));
        visit(x, run);
        x += metrics.horizontalAdvance(run);
        if (tab == std::string_view::npos) return x;
        const int tabWidth = kCharactersPerTab * std::max(metrics.averageCharWidth(), 1);
        x = (x / tabWidth + 1) * tabWidth;
        text.remove_prefix(tab + 1);
    }
}

}  // namespace

SIZE Dc::GetTextExtent(std::string_view text) const {
    if (!HasFonts()) return {};
    const QFontMetrics metrics(ToQFont(font));
    return {ForEachRun(metrics, text, [](int, const QString&) {}), metrics.height()};
}

void Dc::TextOut(POINT at, std::string_view text) {
    if (!HasFonts() || m_clip.IsEmpty()) return;
    QImage image(reinterpret_cast<uchar*>(m_target.pixels), m_target.size.cx, m_target.size.cy, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setClipRect(ToQt(m_clip));
    painter.setFont(ToQFont(font));
    painter.setPen(ToQt(textColor));
    at = at + m_origin;
    painter.translate(at.x, at.y);
    if (font.vertical) painter.rotate(kQuarterTurn);

    const QFontMetrics metrics(painter.font());
    const int top = textAlign == TextAlign::Top ? 0 : -metrics.height();
    if (textBackground) painter.fillRect(0, top, GetTextExtent(text).cx, metrics.height(), ToQt(*textBackground));
    ForEachRun(metrics, text, [&](int x, const QString& run) { painter.drawText(x, top + metrics.ascent(), run); });
}

void Dc::DrawText(const RECT& rect, std::string_view text, TextLayout layout) {
    if (!HasFonts()) return;
    std::string line(text);
    if (layout == TextLayout::LeftEllipsis) {
        line = QFontMetrics(ToQFont(font)).elidedText(ToQString(text), Qt::ElideRight, rect.Width()).toStdString();
    }
    const SIZE extent = GetTextExtent(line);
    const int indent = layout == TextLayout::Centered ? (rect.Width() - extent.cx) / 2 : 0;

    Dc clipped = *this;
    clipped.IntersectClipRect(rect);
    clipped.textAlign = TextAlign::Top;
    clipped.TextOut(rect.TopLeft() + POINT{indent, (rect.Height() - extent.cy) / 2}, line);
}

}  // namespace platform
