#include <gmock/gmock.h>
#include <support/Isolation.h>

int main(int argc, char* argv[]) {
    test::EnterFreshHome();
    testing::InitGoogleMock(&argc, argv);
    return test::RunIsolatedTests();
}
