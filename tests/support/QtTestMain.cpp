#include <gmock/gmock.h>
#include <support/Isolation.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    test::EnterFreshHome();
    // CORVATH_TEST_PLATFORM=xcb shows the windows.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("CORVATH_TEST_PLATFORM", "offscreen").toUtf8());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return test::RunIsolatedTests();
}
