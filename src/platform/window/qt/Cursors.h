#pragma once

#include <platform/Window.h>

#include <QCursor>

namespace platform {

// A stock shape where Qt has one, else our own drawing.
QCursor ToQCursor(Cursor cursor);

}  // namespace platform
