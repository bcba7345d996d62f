#include "Screenshot.h"

#include <gtest/gtest.h>

namespace test {

void Screenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("CORVATH_SCREENSHOTS");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(widget.grab().save(folder + u'/' + name + ".png"));
}

}  // namespace test
