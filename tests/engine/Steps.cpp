#include "Steps.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace test {
namespace {

std::atomic<long> g_stepsLeft = -1;  // none are counted

void Step() {
    if (g_stepsLeft.load() >= 0 && g_stepsLeft.fetch_sub(1) == 0) raise(SIGKILL);
}

template <class Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void KillAtStep(long step) {
    g_stepsLeft = step;
}

}  // namespace test

// These stand in front of the C library's, for the whole program.
#define STEP_API extern "C" __attribute__((visibility("default")))

STEP_API int rename(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("rename");
    test::Step();
    return next(from, to);
}

STEP_API int link(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("link");
    test::Step();
    return next(from, to);
}

STEP_API int unlink(const char* path) {
    static auto* const next = test::Next<int(const char*)>("unlink");
    test::Step();
    return next(path);
}

STEP_API int fsync(int file) {
    static auto* const next = test::Next<int(int)>("fsync");
    test::Step();
    return next(file);
}
