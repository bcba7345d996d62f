// The moment is found by taking the place of the C library's `rename`, `fstat` and `close` in the test program, which
// the libraries of the system under test then call. Each passes every call on unchanged.

#include <support/Files.h>
#include <support/OtherPrograms.h>
#include <support/Processes.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace test {
namespace {

struct tWatch {
    AtOnceAfter::Moment moment{};
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::function<void()> change;
};

std::atomic<bool> g_armed = false;
std::atomic<bool> g_hasRun = false;
std::mutex g_watchMutex;
tWatch g_watch;

template <class Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

int RealFstat(int descriptor, struct stat* status) {
    static auto* const real = Real<int(int, struct stat*)>("fstat");
    return real(descriptor, status);
}

// The watch is taken before the change runs, so that the change's own calls find none.
void Run(std::unique_lock<std::mutex> lock) {
    const std::function<void()> change = std::move(g_watch.change);
    g_armed = false;
    lock.unlock();
    change();
    g_hasRun = true;
}

void AfterRename(const char* to) {
    if (!g_armed) return;
    std::unique_lock lock(g_watchMutex);
    if (g_armed && g_watch.moment == AtOnceAfter::Moment::Renamed && g_watch.path == to) Run(std::move(lock));
}

// Whether the descriptor reads the watched file and stands at its end.
bool HasReadToTheEnd(int descriptor) {
    struct stat status {};
    if (RealFstat(descriptor, &status) != 0 || status.st_dev != g_watch.device || status.st_ino != g_watch.inode) {
        return false;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    const off_t offset = ::lseek(descriptor, 0, SEEK_CUR);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY && status.st_size > 0 && offset >= status.st_size;
}

void OnDescriptor(int descriptor) {
    if (!g_armed) return;
    std::unique_lock lock(g_watchMutex);
    if (g_armed && g_watch.moment == AtOnceAfter::Moment::Read && HasReadToTheEnd(descriptor)) Run(std::move(lock));
}

}  // namespace

void ChangeByAnotherProgram(const std::string& path, const std::string& content, OuterChange how) {
    const platform::TemporaryFolder folder;
    const std::string source = WriteFile(folder / "theirs", content);
    const char* script =
        how == OuterChange::InPlace ? R"(cat "$1" >"$2")" : R"(cat "$1" >"$2.theirs" && mv -f "$2.theirs" "$2")";
    if (RunProcess({"/bin/sh", "-c", script, "sh", source, path}).exitCode != 0) {
        throw std::runtime_error("the other program could not write " + path);
    }
}

AtOnceAfter::AtOnceAfter(Moment moment, const std::string& path, std::function<void()> change) {
    struct stat status {};
    if (moment == Moment::Read && ::stat(path.c_str(), &status) != 0) throw std::runtime_error("no file " + path);
    const std::scoped_lock lock(g_watchMutex);
    g_watch = {moment, path, status.st_dev, status.st_ino, std::move(change)};
    g_hasRun = false;
    g_armed = true;
}

AtOnceAfter::~AtOnceAfter() {
    const std::scoped_lock lock(g_watchMutex);
    g_armed = false;
    g_watch = {};
}

bool AtOnceAfter::HasRun() const {
    return g_hasRun;
}

}  // namespace test

extern "C" {

[[gnu::visibility("default")]] int rename(const char* from, const char* to) {
    static auto* const real = test::Real<int(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0) test::AfterRename(to);
    return result;
}

[[gnu::visibility("default")]] int fstat(int descriptor, struct stat* status) {
    test::OnDescriptor(descriptor);
    return test::RealFstat(descriptor, status);
}

[[gnu::visibility("default")]] int close(int descriptor) {
    static auto* const real = test::Real<int(int)>("close");
    test::OnDescriptor(descriptor);
    return real(descriptor);
}
}
