#include "Fuzz.h"

#include <platform/Types.h>
#include <support/Isolation.h>

#include <cstdlib>
#include <iostream>

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::cerr << "Broken promise: " << promise << '\n';
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::EnterFreshHome();
    // A document may name a URL. Whatever the host, the request goes to a closed port of this machine.
    for (const char* proxy : {"http_proxy", "https_proxy", "ftp_proxy"}) setenv(proxy, "http://127.0.0.1:1", 1);
    setenv("no_proxy", "localhost", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz(platform::AsText({data, size}));
    return 0;
}
