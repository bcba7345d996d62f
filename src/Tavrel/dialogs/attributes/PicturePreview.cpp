#include "dialogs/attributes/PicturePreview.h"

#include <Tavrel/Library.h>
#include <Tavrel/Resource.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>

#include <QStyleOptionFrame>
#include <QStylePainter>

#include "Widgets.h"

namespace {

constexpr QSize kPanelSize(164, 235);
constexpr QRect kPictureFrame(10, 4, 150, 150);
constexpr QRect kDetailsFrame(10, 156, 150, 75);
constexpr int kBorder = 2;
constexpr int kSpace = kPictureFrame.width() - 2 * kBorder;

constexpr int kFontHeight = 12;
constexpr int kTextMargin = 4;
constexpr int kFirstLineTop = 3;
constexpr int kLineHeight = 15;
constexpr int kLinePitch = 18;
constexpr const char* kLabels[] = {"Size :", "Type :", "Width :", "Height :"};

constexpr struct {
    std::uint64_t bytes;
    UINT name;
} kSizeUnits[] = {{1 << 30, IDS_GIGABYTES}, {1 << 20, IDS_MEGABYTES}, {1 << 10, IDS_KILOBYTES}};

void DrawSunkenBorder(QStylePainter& painter, const QWidget& panel, const QRect& frame) {
    QStyleOptionFrame option;
    option.initFrom(&panel);
    option.rect = frame;
    option.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_Frame, option);
}

void DrawLine(QPainter& painter, const QRect& line, Qt::Alignment alignment, const QString& text) {
    painter.drawText(line, alignment | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, line.width()));
}

}  // namespace

CPicturePreview::CPicturePreview(QWidget* parent) : QWidget(parent) {
    setFont(PanelFont(kFontHeight));
    setFixedSize(kPanelSize);
}

void CPicturePreview::ShowLoading() {
    m_loading = true;
    repaint();
    m_loading = false;
}

void CPicturePreview::Show(const QImage& picture, std::string_view type, std::uint64_t fileSize) {
    m_pictureRect = _DefinePreviewRect(picture.size());
    // `scaled` gives back the picture itself when it has the size already, and its pixels are only borrowed.
    const QSize pixels = m_pictureRect.size() * devicePixelRatioF();
    m_thumbnail = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy();
    m_details = {FormatFileSize(fileSize), ToQString(type), QString::number(picture.width()),
                 QString::number(picture.height())};
    update();
}

void CPicturePreview::Clear() {
    m_thumbnail = {};
    m_details.clear();
    update();
}

QRect CPicturePreview::_DefinePreviewRect(QSize picture) {
    const std::int64_t longerSide = std::max({picture.width(), picture.height(), kSpace});
    const auto fit = [&](std::int64_t side) { return static_cast<int>(side * kSpace / longerSide); };
    const QSize size(fit(picture.width()), fit(picture.height()));
    const QPoint inset(kBorder + kSpace / 2 - size.width() / 2, kBorder + kSpace / 2 - size.height() / 2);
    return {kPictureFrame.topLeft() + inset, size};
}

QString CPicturePreview::FormatFileSize(std::uint64_t bytes) {
    for (const auto& unit : kSizeUnits) {
        if (bytes <= unit.bytes) continue;
        const double amount = static_cast<double>(bytes) / static_cast<double>(unit.bytes);
        return ToQString(platform::ToFixed(amount, 1)) + u' ' + LoadResourceString(unit.name);
    }
    return QString::number(bytes) + u' ' + LoadResourceString(IDS_BYTES);
}

void CPicturePreview::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    DrawSunkenBorder(painter, *this, kPictureFrame);
    DrawSunkenBorder(painter, *this, kDetailsFrame);
    painter.setPen(palette().color(QPalette::ButtonText));
    if (m_loading) {
        DrawLine(painter, kPictureFrame, Qt::AlignHCenter, "Loading...");
    } else {
        DrawPreview(painter);
    }
}

void CPicturePreview::DrawPreview(QPainter& painter) const {
    if (!m_thumbnail.isNull()) painter.drawImage(m_pictureRect, m_thumbnail);
    if (m_details.isEmpty()) {
        DrawLine(painter, kDetailsFrame, Qt::AlignHCenter, "Unknown image format");
    } else {
        DrawDetails(painter);
    }
}

// A value has the room that its label leaves, since the width of the labels depends on the fonts installed.
void CPicturePreview::DrawDetails(QPainter& painter) const {
    QRect line = kDetailsFrame.adjusted(kTextMargin, kFirstLineTop, -kTextMargin, 0);
    line.setHeight(kLineHeight);
    for (qsizetype index = 0; index < m_details.size(); ++index, line.translate(0, kLinePitch)) {
        const int labelWidth = painter.fontMetrics().horizontalAdvance(kLabels[index]);
        DrawLine(painter, line, Qt::AlignLeft, kLabels[index]);
        DrawLine(painter, line.adjusted(labelWidth, 0, 0, 0), Qt::AlignRight, m_details[index]);
    }
}
