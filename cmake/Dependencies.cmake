# The outside libraries. scripts/packages.txt names the Debian packages that bring them.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)  # libcurl's, asked about the alerts of a connection
find_package(ZLIB REQUIRED)
find_package(XercesC 3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Svg Test)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
pkg_check_modules(TurboJpeg REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(GIF 5 REQUIRED)
find_package(PNG 1.6 REQUIRED)
