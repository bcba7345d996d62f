#include "Steps.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace test {
namespace {

std::atomic<long> g_stepsLeft = -1;  // none are counted
std::atomic<bool> g_fails = false;   // the chosen step fails rather than kills
std::atomic<bool> g_came = false;

// True when the step is to fail, with errno set.
bool Step() {
    if (g_stepsLeft.load() < 0 || g_stepsLeft.fetch_sub(1) != 0) return false;
    g_came = true;
    if (!g_fails) raise(SIGKILL);
    errno = EIO;
    return true;
}

template <class Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void KillAtStep(long step) {
    g_fails = false;
    g_came = false;
    g_stepsLeft = step;
}

void FailAtStep(long step) {
    g_fails = true;
    g_came = false;
    g_stepsLeft = step;
}

bool CameToStep() {
    return g_came;
}

}  // namespace test

// These stand in front of the C library's, for the whole program.
#define STEP_API extern "C" __attribute__((visibility("default")))

STEP_API int rename(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("rename");
    return test::Step() ? -1 : next(from, to);
}

STEP_API int link(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("link");
    return test::Step() ? -1 : next(from, to);
}

STEP_API int unlink(const char* path) {
    static auto* const next = test::Next<int(const char*)>("unlink");
    return test::Step() ? -1 : next(path);
}

STEP_API int fsync(int file) {
    static auto* const next = test::Next<int(int)>("fsync");
    return test::Step() ? -1 : next(file);
}

STEP_API int syncfs(int file) {
    static auto* const next = test::Next<int(int)>("syncfs");
    return test::Step() ? -1 : next(file);
}
