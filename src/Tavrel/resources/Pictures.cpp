#include <Mordane/Exception.h>
#include <Tavrel/Pictures.h>
#include <platform/Tables.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <cmath>

#include "resources/Tables.h"

namespace {

struct tIcon {
    UINT id;
    const char* picture;
};

constexpr tIcon kIcons[] = {
    {IDI_CORVATH, "corvath"},
    {IDI_CURSOR_CROSS, "cursor-cross"},
    {IDI_CURSOR_TEXT, "cursor-text"},
    {IDI_CURSOR_HAND, "cursor-hand"},
    {IDI_CURSOR_FORBIDDEN, "cursor-forbidden"},
    {IDI_CURSOR_SIZE_ALL, "cursor-size-all"},
    {IDI_CURSOR_SIZE_NS, "cursor-size-ns"},
    {IDI_CURSOR_SIZE_WE, "cursor-size-we"},
    {IDI_CURSOR_SIZE_NESW, "cursor-size-nesw"},
    {IDI_CURSOR_SIZE_NWSE, "cursor-size-nwse"},
    {IDI_CURSOR_UP_ARROW, "cursor-up-arrow"},
    {IDI_CURSOR_ARROW, "cursor-arrow"},
    {IDI_CURSOR_HELP, "cursor-help"},
    {IDI_CURSOR_WORKING, "cursor-working"},
    {IDI_CURSOR_WAIT, "cursor-wait"},
    {IDI_BROWSE, "browse"},
    {IDI_BROWSE_FOCUSED, "browse-focused"},
    {IDI_STAGE, "stage"},
    {IDI_MARKUP, "markup"},
    {IDI_ERROR, "error"},
    {IDI_WARNING, "warning"},
    {IDI_INFORMATION, "information"},
    {IDI_QUESTION, "question"},
    {IDI_SUCCESS, "success"},
};

// The pairs of IDB_EVENT_ITEMS. The first five are in the order of the object types.
constexpr const char* kEventItems[] = {"image",  "timer", "background-event", "browser-event", "background",
                                       "action", "event", "script-line",      "value",         nullptr};

constexpr int kClockSize = 150;
constexpr QRgb kKeyColor = qRgb(191, 191, 191);
constexpr QRgb kMaskColor = qRgb(0, 0, 0);
constexpr int kHotBrightness = 112;   // per cent
constexpr int kDisabledOpacity = 40;  // per cent

struct tCell {
    const char* picture;
    Look look;
};

template <class Change>
void ChangePixels(QImage& image, Change change) {
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width())) pixel = change(pixel);
    }
}

QRgb WithLook(QRgb pixel, Look look) {
    if (look == Look::Normal || pixel == kKeyColor) return pixel;
    if (look == Look::Hot) return QColor::fromRgba(pixel).lighter(kHotBrightness).rgba();
    const int gray = qGray(pixel);
    return qRgba(gray, gray, gray, qAlpha(pixel) * kDisabledOpacity / 100);
}

QImage BlankImage(int width, int height) {
    // Whole multiples keep the drawings' lines on the pixel grid.
    const int density = static_cast<int>(std::ceil(qGuiApp->devicePixelRatio()));
    QImage image(width * density, height * density, QImage::Format_ARGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    return image;
}

QImage Render(const tCell& cell, int size) {
    QImage image = BlankImage(size, size);
    if (cell.picture) {
        QPainter painter(&image);
        QSvgRenderer(PicturePath(cell.picture)).render(&painter, QRectF(0, 0, size, size));
    }
    ChangePixels(image, [&](QRgb pixel) { return WithLook(pixel, cell.look); });
    return image;
}

std::vector<tCell> CellsOfStrip(UINT id) {
    std::vector<tCell> cells;
    if (id == IDB_EVENT_ITEMS) {
        for (const char* picture : kEventItems) {
            cells.insert(cells.end(), {{picture, Look::Normal}, {picture, Look::Hot}});
        }
        return cells;
    }
    const tToolBar* bar = FindToolBar(id % kStripIdStep);
    for (const Look look : {Look::Normal, Look::Hot, Look::Disabled}) {
        if (!bar || id != StripId(bar->id, look)) continue;
        for (const UINT button : bar->buttons) {
            if (const tCommand* command = FindCommand(button)) cells.push_back({command->picture, look});
        }
    }
    return cells;
}

// Null when there is no bitmap with that id.
QImage RenderBitmap(UINT id) {
    if (id == IDB_CLOCK) return Render({"clock", Look::Normal}, kClockSize);
    const std::vector<tCell> cells = CellsOfStrip(id);
    if (cells.empty()) return {};

    QImage strip = BlankImage(static_cast<int>(cells.size()) * kSmallIconSize, kSmallIconSize);
    QPainter painter(&strip);
    int x = 0;
    for (const tCell& cell : cells) {
        painter.drawImage(x, 0, Render(cell, kSmallIconSize));
        x += kSmallIconSize;
    }
    painter.end();
    return strip;
}

}  // namespace

QString PicturePath(const char* picture) {
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture));
}

QIcon WmxLoadIcon(UINT id) {
    if (const tIcon* icon = platform::FindRowById(kIcons, id)) return QIcon(PicturePath(icon->picture));
    const tCommand* command = FindCommand(id);
    return command && command->picture ? QIcon(PicturePath(command->picture)) : QIcon();
}

QImage WmxLoadBitmap(UINT id) {
    QImage bitmap = RenderBitmap(id);
    if (bitmap.isNull()) throw CWmxException(ToResult(SystemError::FileNotFound), {});
    ReplaceBackgroundColor(bitmap);
    return bitmap;
}

void ReplaceBackgroundColor(QImage& bitmap) {
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
    ChangePixels(bitmap, [&](QRgb pixel) { return pixel == kKeyColor ? face : pixel; });
}

QImage CellOf(const QImage& strip, int index, QSize cellSize) {
    const QSize pixels = cellSize * strip.devicePixelRatio();
    return strip.copy(QRect({index * pixels.width(), 0}, pixels));
}

bool MakeToolbarImageList(UINT bitmapId, ImageList& images, int count, int width, int height) {
    QImage strip = RenderBitmap(bitmapId);
    if (strip.isNull() || width <= 0 || height <= 0) return false;
    ReplaceBackgroundColor(strip);
    ChangePixels(strip, [](QRgb pixel) { return pixel == kMaskColor ? qRgba(0, 0, 0, 0) : pixel; });

    images.clear();
    for (int index = 0; index < count; ++index) images.push_back(CellOf(strip, index, {width, height}));
    return true;
}

QIcon MakeIcon(const QImage& normal, const QImage& hot, const QImage& disabled) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(hot), QIcon::Active);
    icon.addPixmap(QPixmap::fromImage(hot), QIcon::Selected);
    icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
    return icon;
}
