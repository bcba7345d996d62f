#include <platform/Types.h>
#include <support/Isolation.h>

#include <gmock/gmock.h>

#if defined(__SANITIZE_THREAD__)
// Some tests fork a child that goes on as a second process would, and an update starts threads to fetch its files.
extern "C" CORVATH_API const char* __tsan_default_options() {
    return "die_after_fork=0";
}
#endif

int main(int argc, char* argv[]) {
    test::EnterFreshHome();
    testing::InitGoogleMock(&argc, argv);
    return test::RunIsolatedTests();
}
