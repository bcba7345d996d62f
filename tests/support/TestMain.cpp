#include <support/Isolation.h>

#include <gmock/gmock.h>

int main(int argc, char* argv[]) {
    test::EnterFreshHome();
    testing::InitGoogleMock(&argc, argv);
    return test::RunIsolatedTests();
}
