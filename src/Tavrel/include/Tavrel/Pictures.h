// The library's pictures. They are vector drawings, rendered when asked for at the screen's pixel density: sizes here
// are in layout pixels, and an image says through its devicePixelRatio how many real ones it has for each.
#pragma once

#include <Tavrel/Resource.h>

#include <QIcon>
#include <QImage>

#include <vector>

inline constexpr int kSmallIconSize = 16;
inline constexpr int kLargeIconSize = 32;

using ImageList = std::vector<QImage>;

// The icon with that id, or the picture of that command; null when there is neither.
CORVATH_API QIcon WmxLoadIcon(UINT id);

// A bitmap or a strip, its key colour replaced. Throws CWmxException when there is none with that id.
CORVATH_API QImage WmxLoadBitmap(UINT id);

// Gives every pixel of the key colour (191, 191, 191) the button-face colour.
CORVATH_API void ReplaceBackgroundColor(QImage& bitmap);

// One picture of a strip, counted from 0.
CORVATH_API QImage CellOf(const QImage& strip, int index, QSize cellSize);

// Cuts `count` images from the left of a strip, with black as transparent. False when there is no such strip.
CORVATH_API bool MakeToolbarImageList(UINT bitmapId, ImageList& images, int count, int width, int height);

// One icon from the three looks of a picture.
CORVATH_API QIcon MakeIcon(const QImage& normal, const QImage& hot, const QImage& disabled);
