#include <support/Isolation.h>

#include <QApplication>
#include <QLocale>
#include <gmock/gmock.h>

#include <clocale>
#include <iostream>

namespace {

// Qt gives the process the user's locale, so every test runs under one in which a careless 0.5 comes out as "0,5".
bool UseDecimalComma() {
    QLocale::setDefault(QLocale::German);
    qputenv("LOCPATH", LOCALE_FOLDER);
    const bool found = std::setlocale(LC_NUMERIC, COMMA_LOCALE) != nullptr;
    qunsetenv("LOCPATH");
    return found;
}

}  // namespace

int main(int argc, char* argv[]) {
    test::EnterFreshHome();
    // CORVATH_TEST_PLATFORM=xcb shows the windows.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("CORVATH_TEST_PLATFORM", "offscreen").toUtf8());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    if (!UseDecimalComma()) {
        std::cerr << "No locale " COMMA_LOCALE " in " LOCALE_FOLDER "\n";
        return EXIT_FAILURE;
    }
    return test::RunIsolatedTests();
}
