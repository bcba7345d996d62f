#pragma once

#include <QWidget>

namespace test {

// Saves <name>.png in the folder that CORVATH_SCREENSHOTS names; does nothing without it.
void Screenshot(QWidget& widget, const QString& name);

}  // namespace test
