#include <engine/FileMapping.h>
#include <engine/Mutex.h>
#include <engine/URLMapping.h>
#include <platform/Window.h>
#include <support/LoopbackServer.h>
#include <support/TlsServer.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "Setup.h"

namespace {

using namespace engine;
using namespace test;
using testing::EndsWith;

std::string TextOf(IMemoryProvider& provider, std::size_t size, std::size_t offset) {
    void* view = provider.Allocate(size, offset);
    return view ? std::string(static_cast<char*>(view), provider.Size(view)) : "no view";
}

TEST(MemoryProvider, HandsOutCheckedViewsOfTheBlock) {
    std::string block = "abcdef";
    cMemoryProvider provider(block.size(), block.data());
    EXPECT_EQ(TextOf(provider, 0, 4), "ef");
    EXPECT_EQ(TextOf(provider, 3, 4), "no view");
    EXPECT_EQ(TextOf(provider, 2, SIZE_MAX), "no view");

    void* view = provider.Allocate(2, 1);
    EXPECT_EQ(view, &block[1]);
    EXPECT_TRUE(provider.Check(view, 3));
    EXPECT_FALSE(provider.Check(view, 4));
    provider.Free(view);
    EXPECT_EQ(provider.Size(view), 0U);
    EXPECT_FALSE(provider.Check(view, 1));
    EXPECT_EQ(cMemoryProvider(9, nullptr).Size(nullptr), 9U);
}

TEST(FileMapping, SurvivesTheFileBeingRewritten) {
    const cEngineSession session;
    const std::string path = WriteFile(ScratchPath("Dir/a"), std::string(70000, ' ') + "tail");
    cFileMapping file(ScratchPath("dir\\A"));
    std::filesystem::resize_file(path, 0);
    EXPECT_EQ(file.Size(nullptr), 70004U);
    EXPECT_EQ(TextOf(file, 0, 70000), "tail");
    EXPECT_FALSE(file.Check(file.Allocate(1), IMemoryProvider::kWrite));
}

TEST(FileMapping, WritesInPlaceAndSetsTheEnd) {
    const cEngineSession session;
    const std::string path = WriteFile(ScratchPath("a"), "abcdef");
    *static_cast<char*>(cFileMapping(path, 4, true).Allocate(1, 1)) = 'X';
    EXPECT_EQ(ReadFile(path), "aXcd");
}

TEST(FileMapping, FailuresNameTheCleanedPath) {
    const cEngineSession session;
    const EngineError missing = EngineErrorOf([] { cFileMapping("file:///C|\\a\\..\\b.png"); });
    EXPECT_EQ(missing.id, 17);
    EXPECT_THAT(missing.text, EndsWith("\nC:\\b.png"));
    EXPECT_EQ(EngineErrorOf([] { cFileMapping("http://host/a", 4, true); }).id, 17);
    EXPECT_EQ(EngineErrorOf([] { cFileMapping("gopher://host/a"); }).id, 18);
}

// Announces six bytes and sends three; the rest follows when it is let go, or never.
class URLMapping : public testing::Test {
protected:
    URLMapping() {
        m_server.Get("/a", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(6, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                return sink.write("abc", 3) && m_sendRest.get_future().get() && sink.write("def", 3);
            });
        });
        m_server.Start();
    }

    std::promise<bool> m_sendRest;
    LoopbackServer m_server;
};

TEST_F(URLMapping, ReadersWaitForTheirBytes) {
    cURLMapping download(m_server.Url("/x/../a"));
    EXPECT_EQ(TextOf(download, 2, 1), "bc");
    const std::jthread sender([&] { m_sendRest.set_value(true); });
    EXPECT_EQ(TextOf(download, 3, 2), "cde");
    EXPECT_EQ(TextOf(download, 0, 4), "ef");
    EXPECT_EQ(download.Size(nullptr), 6U);
    EXPECT_TRUE(download.Check(download.Allocate(1), 1));
    EXPECT_FALSE(download.Check(download.Allocate(1), 3));
    EXPECT_EQ(EngineErrorOf([&] { download.Allocate(7); }).id, 18);
}

TEST_F(URLMapping, AShortDownloadIsAnError) {
    cURLMapping download(m_server.Url("/a"));
    m_sendRest.set_value(false);
    EXPECT_EQ(EngineErrorOf([&] { download.Allocate(5); }).id, 18);
    EXPECT_THAT(EngineErrorOf([&] { download.Size(nullptr); }).text, EndsWith(m_server.Url("/a")));
}

// A picture named by an https URL comes over https only: a redirect to any other scheme, at once or after an https
// step, makes it a URL that cannot be opened, and the plain server is never asked.
TEST(FileMappingOfAUrl, FollowsRedirectsFromHttpsOnlyToHttps) {
    const cEngineSession session;
    std::atomic<int> plainRequests = 0;
    LoopbackServer plain;
    plain.Get("/plain", [&](auto&, auto& reply) {
        ++plainRequests;
        reply.set_content("theirs", "image/png");
    });
    plain.Start();
    const auto moved = [](int status, const std::string& to) {
        return RawTlsServer::Reply{"HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + to +
                                   "\r\nContent-Length: 0\r\n\r\n"};
    };
    const RawTlsServer secure({
        {"/picture", {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\npixels"}},
        {"/to-http", moved(307, plain.Url("/plain"))},
        {"/to-https-to-http", moved(301, "/to-http")},
        {"/to-ftp", moved(302, "ftp://127.0.0.1/plain")},
        {"/to-https", moved(301, "/picture")},
        {"/to-https-twice", moved(308, "/to-https")},
    });
    for (const char* path : {"/to-http", "/to-https-to-http", "/to-ftp"}) {
        EXPECT_EQ(EngineErrorOf([&] { cFileMapping(secure.Url(path)).Size(nullptr); }).id, 18) << path;
    }
    EXPECT_EQ(plainRequests, 0);
    for (const char* path : {"/to-https", "/to-https-twice"}) {
        cFileMapping followed(secure.Url(path));
        EXPECT_EQ(TextOf(followed, 0, 0), "pixels") << path;
    }
}

// Raw replies: interim replies before the final one are passed over, also after a redirect, and only the final one's
// body is the picture; a switch of protocols that nothing asked for makes a URL that cannot be opened.
TEST(FileMappingOfAUrl, PassesOverInterimRepliesButNotASwitchOfProtocols) {
    const cEngineSession session;
    const std::string picture = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\npixels";
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload; as=style\r\n\r\n";
    const std::string moreHints =
        "HTTP/1.1 103 Early Hints\r\nLink: </a.js>; rel=preload; as=script\r\nLink: </b.png>; rel=preload\r\n\r\n";
    const std::string switching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n\r\n";
    const RawTlsServer secure({
        {"/continue", {"HTTP/1.1 100 Continue\r\n\r\n" + picture}},
        {"/processing", {"HTTP/1.1 102 Processing\r\nContent-Length: 3\r\n\r\n" + picture}},
        {"/hints", {hints + picture}},
        {"/several-hints", {hints + moreHints + hints + picture}},
        {"/to-hints", {hints + "HTTP/1.1 301 Moved\r\nLocation: /several-hints\r\nContent-Length: 0\r\n\r\n"}},
        {"/switching", {switching + picture}},
        {"/hinted-switching", {hints + switching + picture}},
        {"/hinted-missing", {hints + "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}},
    });
    for (const char* path : {"/continue", "/processing", "/hints", "/several-hints", "/to-hints"}) {
        cFileMapping mapping(secure.Url(path));
        EXPECT_EQ(TextOf(mapping, 0, 0), "pixels") << path;
    }
    for (const char* path : {"/switching", "/hinted-switching", "/hinted-missing"}) {
        EXPECT_EQ(EngineErrorOf([&] { cFileMapping(secure.Url(path)).Size(nullptr); }).id, 18) << path;
    }
}

TEST(Mutex, IsRecursiveAndTimesOut) {
    cMutex mutex;
    const auto tryElsewhere = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const std::uint32_t answer = mutex.Wait(1, false);
                              if (answer == 0) mutex.Signal();
                              return answer;
                          })
            .get();
    };
    EXPECT_EQ(mutex.Wait(0xFFFFFFFF, false), 0U);
    EXPECT_EQ(mutex.Wait(0, true), 0U);
    mutex.Signal();
    EXPECT_EQ(tryElsewhere(), 258U);
    mutex.Signal();
    EXPECT_EQ(tryElsewhere(), 0U);
}

TEST(Mutex, AMessageEndsAPumpingWait) {
    platform::RegisterClass({"waiting", platform::DefWindowProc});
    const HWND window = platform::CreateWindow({.className = "waiting"});
    cMutex mutex;
    std::promise<void> held;
    std::promise<void> done;
    const std::jthread holder([&] {
        const std::scoped_lock lock(mutex);
        held.set_value();
        platform::PostCall(window, [] {});
        done.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_EQ(mutex.Wait(0, true), 0xFFFFFFFF);
    done.set_value();
    platform::DestroyWindow(window);
}

}  // namespace
