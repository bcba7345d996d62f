#include "Steps.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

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

namespace {

using FileId = std::pair<dev_t, ino_t>;

// What a crash of the system would lose, as far as this process made it.
struct tFlushWatch {
    std::mutex mutex;
    std::string installation;
    std::string record;
    std::set<FileId> files;    // written since their last flush
    std::set<FileId> folders;  // whose names changed since their last flush
    bool recordUnflushed = false;
    bool undoneRecordGone = false;  // and its folder not flushed since
    std::vector<std::string> breaches;
};

std::atomic<bool> g_watching = false;

tFlushWatch& Watch() {
    static tFlushWatch* const watch = new tFlushWatch;  // used until the process ends
    return *watch;
}

std::optional<FileId> IdOf(const std::string& path, bool follow) {
    struct stat status {};
    if ((follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

std::optional<std::pair<FileId, bool>> IdOf(int file) {
    struct stat status {};
    if (fstat(file, &status) != 0) return std::nullopt;
    return std::pair{FileId{status.st_dev, status.st_ino}, S_ISDIR(status.st_mode)};
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool IsBelow(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + '/');
}

// What is written to the file or folder and not yet flushed, below the folder and the folder itself, without following
// a link.
void FindUnflushed(const tFlushWatch& watch, const std::string& folder, std::vector<std::string>& found) {
    if (const auto id = IdOf(folder, false); id && watch.folders.contains(*id)) found.push_back(folder + '/');
    DIR* const entries = opendir(folder.c_str());
    if (!entries) return;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + '/' + name;
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            FindUnflushed(watch, path, found);
        } else if (watch.files.contains({status.st_dev, status.st_ino})) {
            found.push_back(path);
        }
    }
    closedir(entries);
}

// With the watch's mutex held.
void HoldToRecord(tFlushWatch& watch, const std::string& event) {
    std::vector<std::string> unflushed;
    FindUnflushed(watch, watch.installation, unflushed);
    for (const std::string& path : unflushed) watch.breaches.push_back(event + " while " + path + " is not flushed");
}

// A change of the name, noted before it is made.
void NameChanges(const std::string& path) {
    if (!g_watching) return;
    tFlushWatch& watch = Watch();
    const std::scoped_lock lock(watch.mutex);
    if (IsBelow(path, watch.installation) && watch.recordUnflushed) {
        watch.breaches.push_back(path + " changes before the record's last change is flushed");
    }
    if (const auto folder = IdOf(FolderOf(path), true)) watch.folders.insert(*folder);
}

void Written(int file) {
    if (!g_watching) return;
    const auto id = IdOf(file);
    if (!id || id->second) return;
    tFlushWatch& watch = Watch();
    const std::scoped_lock lock(watch.mutex);
    watch.files.insert(id->first);
}

void Flushed(int file) {
    if (!g_watching) return;
    const auto id = IdOf(file);
    if (!id) return;
    tFlushWatch& watch = Watch();
    const std::scoped_lock lock(watch.mutex);
    (id->second ? watch.folders : watch.files).erase(id->first);
    if (id->second && IdOf(FolderOf(watch.record), true) == id->first) {
        watch.recordUnflushed = false;
        watch.undoneRecordGone = false;
    }
}

void AllFlushed() {
    if (!g_watching) return;
    tFlushWatch& watch = Watch();
    const std::scoped_lock lock(watch.mutex);
    watch.files.clear();
    watch.folders.clear();
    watch.recordUnflushed = false;
    watch.undoneRecordGone = false;
}

// Whether the file holds a record that commits its update.
bool IsCommitted(const char* path, int (*open)(const char*, int, ...)) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    constexpr std::string_view kCommitted = "update\tcommitted\n";
    char start[kCommitted.size()] = {};
    const ssize_t count = read(file, start, sizeof start);
    close(file);
    return count == sizeof start && std::string_view(start, sizeof start) == kCommitted;
}

}  // namespace

void WatchFlushes(const std::string& installation, const std::string& record) {
    tFlushWatch& watch = Watch();
    {
        const std::scoped_lock lock(watch.mutex);
        watch.installation = installation;
        watch.record = record;
        watch.files.clear();
        watch.folders.clear();
        watch.recordUnflushed = false;
        watch.undoneRecordGone = false;
        watch.breaches.clear();
    }
    g_watching = true;
}

std::vector<std::string> FlushBreaches() {
    tFlushWatch& watch = Watch();
    const std::scoped_lock lock(watch.mutex);
    std::vector<std::string> breaches = watch.breaches;
    // Brought back by a crash, it would put its copy of the registry back over what was changed since.
    if (watch.undoneRecordGone) breaches.push_back("The record of an undone update goes without a flush");
    return breaches;
}

}  // namespace test

// These stand in front of the C library's, for the whole program.
#define STEP_API extern "C" __attribute__((visibility("default")))

using OpenFunction = int(const char*, int, ...);

STEP_API int open(const char* path, int flags, ...) {
    static auto* const next = test::Next<OpenFunction>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    const bool creates = test::g_watching && (flags & O_CREAT) != 0 && !test::IdOf(path, false);
    if (creates) test::NameChanges(path);
    const int file = next(path, flags, mode);
    if (file >= 0 && (creates || (flags & O_TRUNC) != 0)) test::Written(file);
    return file;
}

STEP_API ssize_t write(int file, const void* bytes, size_t count) {
    static auto* const next = test::Next<ssize_t(int, const void*, size_t)>("write");
    const ssize_t written = next(file, bytes, count);
    if (written > 0) test::Written(file);
    return written;
}

STEP_API int fchmod(int file, mode_t mode) {
    static auto* const next = test::Next<int(int, mode_t)>("fchmod");
    const int result = next(file, mode);
    if (result == 0) test::Written(file);
    return result;
}

STEP_API int mkdir(const char* path, mode_t mode) {
    static auto* const next = test::Next<int(const char*, mode_t)>("mkdir");
    test::NameChanges(path);
    return next(path, mode);
}

STEP_API int rmdir(const char* path) {
    static auto* const next = test::Next<int(const char*)>("rmdir");
    test::NameChanges(path);
    return next(path);
}

STEP_API int rename(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("rename");
    static auto* const open = test::Next<OpenFunction>("open");
    if (test::Step()) return -1;
    if (test::g_watching) {
        test::tFlushWatch& watch = test::Watch();
        bool committing = false;
        {
            const std::scoped_lock lock(watch.mutex);
            committing = watch.record == to && test::IsCommitted(from, open);
            if (committing) test::HoldToRecord(watch, "The record commits");
        }
        test::NameChanges(from);
        test::NameChanges(to);
        const int result = next(from, to);
        const std::scoped_lock lock(watch.mutex);
        if (result == 0 && watch.record == to) watch.recordUnflushed = true;
        return result;
    }
    return next(from, to);
}

STEP_API int link(const char* from, const char* to) {
    static auto* const next = test::Next<int(const char*, const char*)>("link");
    if (test::Step()) return -1;
    test::NameChanges(to);
    return next(from, to);
}

STEP_API int unlink(const char* path) {
    static auto* const next = test::Next<int(const char*)>("unlink");
    static auto* const open = test::Next<OpenFunction>("open");
    if (test::Step()) return -1;
    if (test::g_watching) {
        test::tFlushWatch& watch = test::Watch();
        const std::scoped_lock lock(watch.mutex);
        if (watch.record == path) {
            test::HoldToRecord(watch, "The record goes");
            if (!test::IsCommitted(path, open)) watch.undoneRecordGone = true;
        }
    }
    test::NameChanges(path);
    return next(path);
}

STEP_API int fsync(int file) {
    static auto* const next = test::Next<int(int)>("fsync");
    if (test::Step()) return -1;
    const int result = next(file);
    if (result == 0) test::Flushed(file);
    return result;
}

STEP_API int syncfs(int file) {
    static auto* const next = test::Next<int(int)>("syncfs");
    if (test::Step()) return -1;
    const int result = next(file);
    if (result == 0) test::AllFlushed();
    return result;
}
