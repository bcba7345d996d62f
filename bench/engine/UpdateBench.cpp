// What an update of the engine's components costs: many small files, installed and then replaced, through a loopback
// https server, against copying the same files and one sync; and what one large file adds to the memory that a small
// update takes.
#include <engine/NetUpdater.h>
#include <platform/Paths.h>
#include <support/Files.h>
#include <support/Isolation.h>
#include <support/TlsServer.h>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <tuple>

#include "PeakMemory.h"
#include "Ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kFolders = 20;
constexpr std::size_t kSmallBytes = 2 << 10;
constexpr std::size_t kLargeBytes = 200'000'000;
constexpr double kAllowedAbove = 64 << 20;
constexpr std::size_t kPieceBytes = 64 << 10;

// In the test support's home, which also gives the server a place for its certificate. It is entered at the first call,
// as its own globals are only made by then.
std::string Scratch(const std::string& name) {
    static const bool entered = [] {
        test::EnterFreshHome();
        return true;
    }();
    std::ignore = entered;
    return test::ScratchPath(name);
}

std::string Source(const std::string& name = {}) {
    return Scratch("source/" + name);
}

std::string Installed() {
    return platform::UserDataFolder() + "/Common Files/Vellastrom";
}

std::string FileName(int number, const std::string& prefix = "f") {
    return prefix + std::to_string(number);
}

// A file of `size` bytes, written a piece at a time, that no compression could shrink much.
void WriteSource(const std::string& name, std::size_t size) {
    std::ofstream file(Source(name), std::ios::binary);
    std::string piece(std::min(size, kPieceBytes), '\0');
    std::uint32_t state = static_cast<std::uint32_t>(size);
    for (std::size_t left = size; left > 0; left -= std::min(left, piece.size())) {
        for (char& c : piece) c = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
        file.write(piece.data(), static_cast<std::streamsize>(std::min(left, piece.size())));
    }
}

// The package of the files of that prefix, numbered from 1, each in one of the folders in turn.
void OfferPackage(int count, std::size_t size, const std::string& prefix = "f") {
    std::string lists = "[Current]\nMajor=1\nErrors=TandrelleErrors.ini\n[Files]\n";
    for (int number = 1; number <= count; ++number) {
        const std::string name = FileName(number, prefix);
        lists += std::to_string(number) + "=%Tandrelle%\\d" + std::to_string(number % kFolders) + '\\' + name + ", " +
                 name + ", " + std::to_string(size) + ", n, t, 1.0.0.0\n";
    }
    test::WriteFile(Source("install.zpk"), lists);
}

// Serves the source folder a piece at a time, as a server of large files does.
class Server {
public:
    Server()
        // The server's own file handler comes before any route and reads a file whole, so it is given no folder.
        : m_server(Scratch("no folder"), [](httplib::Server& routes) {
              // Or each small reply waits for the client's delayed acknowledgement.
              routes.set_tcp_nodelay(true);
              // As a common web server's default: the library's own closes each connection after five requests.
              routes.set_keep_alive_max_count(100);
              routes.Get(R"(/([^/]+))", [](const httplib::Request& request, httplib::Response& reply) {
                  const std::string path = Source(request.matches[1]);
                  std::error_code missing;
                  const std::uintmax_t size = fs::file_size(path, missing);
                  if (missing) {
                      reply.status = 404;
                      return;
                  }
                  const auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
                  reply.set_content_provider(size, "application/octet-stream",
                                             [file](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                                 std::string piece(std::min(length, kPieceBytes), '\0');
                                                 file->read(piece.data(), static_cast<std::streamsize>(piece.size()));
                                                 return sink.write(piece.data(), piece.size());
                                             });
              });
          }) {
        m_server.Trust();
    }

    std::string Url() const { return m_server.Url("127.0.0.1"); }

private:
    test::TlsServer m_server;
};

// Every case starts from what is on disk already, and is not charged for what the setting up left to write.
void Settle(benchmark::State& state) {
    state.PauseTiming();
    fs::remove_all(Installed());
    sync();
    state.ResumeTiming();
}

void SmallFiles() {
    static const bool written = [] {
        fs::create_directories(Source());
        for (int number = 1; number <= kFiles; ++number) WriteSource(FileName(number), kSmallBytes);
        return true;
    }();
    std::ignore = written;
    OfferPackage(kFiles, kSmallBytes);
}

// Throws what went wrong.
void Reinstall(const std::string& source) {
    struct Errors final : engine::INetUpdateNotifier {
        void OnConnect(std::string_view) override {}
        void OnDisconnect(bool, bool, bool) override {}
        void OnError(const engine::IError& error) override { text = error.Text(); }
        void OnLibrariesInitiate(std::size_t, std::uint64_t) override {}
        void OnDownloadBegin(std::string_view, std::uint32_t, std::string_view) override {}
        void OnDownloadProgress(float) override {}
        void OnDownloadEnd(bool) override {}
        std::string text = "the update failed";
    } errors;
    engine::WNetUpdater updater;
    updater->SourcePath(source);
    updater->SetNotification(&errors);
    if (!updater->Reinstall()) throw std::runtime_error(errors.text);
}

void Install(benchmark::State& state) {
    SmallFiles();
    const Server server;
    for ([[maybe_unused]] auto round : state) {
        Settle(state);
        Reinstall(server.Url());
    }
}

void Replace(benchmark::State& state) {
    SmallFiles();
    const Server server;
    for ([[maybe_unused]] auto round : state) {
        state.PauseTiming();
        fs::remove_all(Installed());
        Reinstall(server.Url());
        sync();
        state.ResumeTiming();
        Reinstall(server.Url());
    }
}

// The same from a folder: what the update itself costs, without a connection for each file.
void InstallFromFolder(benchmark::State& state) {
    SmallFiles();
    for ([[maybe_unused]] auto round : state) {
        Settle(state);
        Reinstall(Source());
    }
}

// As "cp -r" and "sync" would.
void Copy(benchmark::State& state) {
    SmallFiles();
    for ([[maybe_unused]] auto round : state) {
        Settle(state);
        for (int number = 1; number <= kFiles; ++number) {
            const std::string folder = Installed() + "/d" + std::to_string(number % kFolders);
            fs::create_directories(folder);
            fs::copy_file(Source(FileName(number)), folder + '/' + FileName(number));
        }
        sync();
    }
}

// A small update of two files while another process has left 1.5 GiB unwritten on the file system of the installation,
// against the same update alone: an update waits for its own flushes only, not for what other programs wrote.
constexpr std::size_t kUnwrittenBytes = std::size_t{3} << 29;
constexpr std::size_t kUnwrittenPiece = std::size_t{1} << 20;

// What the system holds that waits to be written to a disk, in bytes.
double Unwritten() {
    std::ifstream memory("/proc/meminfo");
    for (std::string name; memory >> name;) {
        double kilobytes = 0;
        memory >> kilobytes;
        if (name == "Dirty:") return kilobytes * 1024;
        memory.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// Another process, which writes to a file beside the installation without flushing it, and stays until this goes.
class UnwrittenData {
public:
    UnwrittenData() {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("no pipe");
        const std::string path = Scratch("unwritten");
        std::string piece(kUnwrittenPiece, '\0');
        std::uint32_t state = 1;
        for (char& c : piece) c = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
        m_writer = fork();
        if (m_writer == 0) {
            close(ready[0]);
            const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            for (std::size_t left = kUnwrittenBytes; file >= 0 && left > 0; left -= piece.size()) {
                if (write(file, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) _exit(1);
            }
            const char written = file >= 0 ? 'y' : 'n';
            if (write(ready[1], &written, 1) != 1) _exit(1);
            // The parent closes its end when it is done.
            close(ready[1]);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char written = 'n';
        const bool told = read(ready[0], &written, 1) == 1;
        close(ready[0]);
        if (!told || written != 'y') throw std::runtime_error("the other process could not write");
    }
    ~UnwrittenData() {
        kill(m_writer, SIGKILL);
        waitpid(m_writer, nullptr, 0);
    }

private:
    pid_t m_writer = -1;
};

void SmallUpdate(benchmark::State& state, bool beside) {
    fs::create_directories(Source());
    for (int number = 1; number <= 2; ++number) WriteSource(FileName(number, "two"), kSmallBytes);
    OfferPackage(2, kSmallBytes, "two");
    struct stat source {};
    struct stat data {};
    fs::create_directories(Installed());
    if (stat(Source().c_str(), &source) != 0 || stat(Installed().c_str(), &data) != 0 || source.st_dev != data.st_dev) {
        state.SkipWithError("The scratch folder and the installation are on two file systems");
        return;
    }
    for ([[maybe_unused]] auto round : state) {
        Settle(state);
        state.PauseTiming();
        std::optional<UnwrittenData> other;
        if (beside) other.emplace();
        const double before = Unwritten();
        state.ResumeTiming();
        Reinstall(Source());
        state.PauseTiming();
        // What of it the update had written, which is none when it flushed only its own files.
        state.counters["left"] = before;
        state.counters["written"] = std::max(0.0, before - Unwritten());
        other.reset();
        // Its data is dropped unwritten, as nothing may keep the next case waiting for it.
        fs::remove(Scratch("unwritten"));
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(SmallUpdate, Alone, false)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmallUpdate, BesideUnwrittenData, true)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

const bench::Ratio kBesideUnwrittenData[] = {
    {"A small update while another process leaves 1.5 GiB unwritten on its file system against the same update alone",
     "SmallUpdate/BesideUnwrittenData", "SmallUpdate/Alone", 2},
    {"What of that the update had written against what was left", "SmallUpdate/BesideUnwrittenData:written",
     "SmallUpdate/BesideUnwrittenData:left", 0.1},
};

// The peak of a small update, and then how far above it one large file's update goes.
void Memory(benchmark::State& state) {
    fs::create_directories(Source());
    WriteSource(FileName(1, "large"), kLargeBytes);
    WriteSource(FileName(1, "small"), kSmallBytes);
    const Server server;
    for ([[maybe_unused]] auto round : state) {
        fs::remove_all(Installed());
        OfferPackage(1, kSmallBytes, "small");
        bench::ResetPeakMemory();
        Reinstall(server.Url());
        const double small = bench::PeakMemory();

        OfferPackage(1, kLargeBytes, "large");
        bench::ResetPeakMemory();
        Reinstall(server.Url());
        state.counters["above"] = bench::PeakMemory() - small;
        state.counters["allowed"] = kAllowedAbove;
    }
    fs::remove_all(Installed());
    fs::remove(Source(FileName(1, "large")));
}

void Timed(benchmark::internal::Benchmark* timed) {
    timed->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Install)->Apply(Timed);
BENCHMARK(Replace)->Apply(Timed);
BENCHMARK(InstallFromFolder)->Apply(Timed);
BENCHMARK(Copy)->Apply(Timed);
BENCHMARK(Memory)->Iterations(1)->Repetitions(1);

const bench::Ratio kTargets[] = {
    {"Installing 2,000 files of 2 KiB in 20 folders against copying them and one sync", "Install", "Copy", 4},
    {"Replacing them against copying them and one sync", "Replace", "Copy", 4},
    {"Installing them from a local folder against copying them and one sync", "InstallFromFolder", "Copy", 4},
    {"Peak memory that a 200 MB file's update takes above a small one's, against 64 MiB", "Memory:above",
     "Memory:allowed", 1},
};

}  // namespace
