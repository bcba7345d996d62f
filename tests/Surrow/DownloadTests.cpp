#include <Surrow/IDownload.h>
#include <platform/Components.h>
#include <platform/Module.h>
#include <platform/Registry.h>
#include <support/Files.h>
#include <support/Libraries.h>
#include <support/TlsServer.h>

#include <gmock/gmock.h>

#include <atomic>

#include "Support.h"

namespace {

using testing::MatchesRegex;
using testing::StartsWith;

// Hears C(onnect), P(rogress), D(ata) and X (cancel).
struct Sink final : TCounted<IProgressSink> {
    void OnConnect() override {
        events += 'C';
        onConnect();
    }
    void OnDataAvailable() override { End('D'); }
    void OnCancel() override { End('X'); }

    bool OnProgress(std::uint32_t nowReceived, std::uint32_t nowTotal) override {
        EXPECT_GT(nowReceived, received);
        events += 'P';
        received = nowReceived;
        total = nowTotal;
        return onProgress();
    }

    void End(char event) {
        events += event;
        onEnd();
        ended.set_value();
    }

    std::string AwaitEvents() {
        ended.get_future().wait();
        return events;
    }

    std::function<void()> onConnect = [] {};
    std::function<bool()> onProgress = [] { return true; };
    std::function<void()> onEnd = [] {};
    std::string events;
    std::uint32_t received = 0;
    std::uint32_t total = 0;
    std::promise<void> ended;
};

class Download : public testing::Test {
protected:
    void SetUp() override {
        m_server.Get("/sized", [this](const auto& request, auto& reply) {
            EXPECT_EQ(request.get_header_value("User-Agent"), "vellastrom.player");
            reply.set_content(m_body, "text/plain");
        });
        m_server.Get("/unsized", [](auto&, auto& reply) {
            reply.set_chunked_content_provider("text/plain", [](auto, auto& sink) {
                sink.write("abc", 3);
                sink.done();
                return true;
            });
        });
        m_server.Get("/empty", [](auto&, auto&) {});
        m_server.Get("/broken", [](auto&, auto& reply) { reply.status = 500; });
        m_server.Start();
        ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, m_download), S_OK);
    }

    // Every object ends, also when the client does not close.
    void TearDown() override {
        EXPECT_EQ(test::CallExport("libSurrow.so", "DllCanUnloadNow"), S_FALSE);
        m_download.Reset();
        while (test::CallExport("libSurrow.so", "DllCanUnloadNow") != S_OK) std::this_thread::yield();
    }

    TComPtr<Sink> Listen() { return Listen(m_download); }

    static TComPtr<Sink> Listen(const TComPtr<IDownload>& download) {
        auto sink = MakeObject<Sink>();
        TComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
        EXPECT_EQ(Query<IConnectionPointContainer>(download)->FindConnectionPoint(IID_IProgressSink, point.Put()),
                  S_OK);
        EXPECT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
        return sink;
    }

    std::string Failure() {
        return MessageOf([&] { m_download->GetSize(); });
    }

    const std::string m_body = Pattern(100'000);
    HoldingServer m_server{m_body};
    TComPtr<IDownload> m_download;
};

TEST_F(Download, ReportsProgressAndKeepsItsDataAfterClose) {
    const auto sink = Listen();
    m_download->Open(m_server.Url("/sized"));
    EXPECT_EQ(m_download->GetSize(), 100'000U);
    const std::uint8_t* data = m_download->GetData();
    EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CPP+D"));
    EXPECT_EQ(sink->received, 100'000U);
    EXPECT_EQ(sink->total, 100'000U);

    m_download->Close();
    EXPECT_TRUE(platform::AsText({data, 100'000}) == m_body);
    m_download->ReleaseData(data);
    EXPECT_EQ(MessageOf([&] { m_download->ReleaseData(data); }), "Attempt to dereference NULL pointer");
    EXPECT_EQ(MessageOf([&] { m_download->GetData(); }), "Attempt to dereference NULL pointer");
}

TEST_F(Download, WithoutALengthTheTotalIsUnknown) {
    const auto sink = Listen();
    m_download->Open(m_server.Url("/unsized"));
    EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CP+D"));
    EXPECT_EQ(sink->total, 0xFFFFFFFFU);
}

TEST_F(Download, AnEmptyBodyStillConnects) {
    const auto sink = Listen();
    m_download->Open(m_server.Url("/empty"));
    EXPECT_EQ(sink->AwaitEvents(), "CD");
    EXPECT_EQ(m_download->GetSize(), 0U);
}

// The connection breaks only once the sink has heard of it.
TEST_F(Download, ConnectsBeforeABodyThatStalls) {
    const auto sink = Listen();
    sink->onConnect = [&] { m_server.Finish(false); };
    m_download->Open(m_server.Url("/silent"));
    EXPECT_EQ(sink->AwaitEvents(), "CX");
    EXPECT_THAT(Failure(), StartsWith("File error (\"" + m_server.Url("/silent") + "\"):\n"));
}

// What came over plain http is not handed over as data that came over https, however the download began.
TEST_F(Download, FollowsRedirectsFromHttpsOnlyToHttps) {
    test::WriteFile(test::ScratchPath("secure/data"), m_body);
    const test::TlsServer secure(test::ScratchPath("secure"), [&](httplib::Server& routes) {
        routes.Get(R"(/to-http/(\d+))", [&](const auto& request, auto& reply) {
            reply.set_redirect(m_server.Url("/sized"), std::stoi(request.matches[1]));
        });
        routes.Get("/to-https", [](auto&, auto& reply) { reply.set_redirect("/data", 302); });
        routes.Get(R"(/to-https(/.+))",
                   [](const auto& request, auto& reply) { reply.set_redirect(request.matches[1].str(), 301); });
    });
    secure.Trust();
    const std::string url = secure.Url("127.0.0.1");
    test::LoopbackServer plain;
    plain.Get(R"(/to-https/(.+))",
              [&](const auto& request, auto& reply) { reply.set_redirect(url + request.matches[1].str(), 302); });
    plain.Start();

    const struct {
        std::string start;
        bool followed;
    } cases[] = {
        {url + "to-http/301", false},                 // https to http
        {url + "to-http/302", false},                 // the same
        {url + "to-https/to-http/307", false},        // https to https to http
        {plain.Url("/to-https/to-http/302"), false},  // http to https to http
        {url + "to-https", true},                     // https to https
        {plain.Url("/to-https/data"), true},          // http to https
    };
    for (const auto& each : cases) {
        TComPtr<IDownload> download;
        ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, download), S_OK);
        const auto sink = Listen(download);
        download->Open(each.start);
        if (each.followed) {
            EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CP+D")) << each.start;
            EXPECT_EQ(download->GetSize(), 100'000U);
            EXPECT_TRUE(platform::AsText({download->GetData(), 100'000}) == m_body) << each.start;
        } else {
            EXPECT_EQ(sink->AwaitEvents(), "X") << each.start;
            EXPECT_THAT(MessageOf([&] { download->GetSize(); }), StartsWith("File error (\"" + each.start + "\"):\n"));
        }
    }
}

// Raw replies: a redirect is followed only when it names one location, and only a final 2xx response is data.
TEST_F(Download, TakesOneLocationAndOnlyAFinalResponse) {
    std::atomic<int> plainRequests = 0;
    test::LoopbackServer plain;
    plain.Get("/plain", [&](auto&, auto& reply) {
        ++plainRequests;
        reply.set_content(std::string(777, 'p'), "text/plain");
    });
    plain.Start();
    const auto moved = [](const std::string& locations) {
        return test::RawTlsServer::Reply{"HTTP/1.1 302 Found\r\n" + locations + "Content-Length: 0\r\n\r\n"};
    };
    const std::string toPlain = "Location: " + plain.Url("/plain") + "\r\n";
    const std::string toData = "Location: /data\r\n";
    const std::string data = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + m_body;
    const test::RawTlsServer secure({
        {"/data", {data}},
        {"/to-data", moved(toData)},
        {"/to-http", moved(toPlain)},
        {"/to-https-to-http", moved("Location: /to-http\r\n")},
        {"/plain-first", moved(toPlain + toData)},
        {"/relative-first", moved(toData + toPlain)},
        {"/no-content", {"HTTP/1.1 300 Multiple Choices\r\nContent-Length: 0\r\n\r\n"}},
    });
    for (const char* path : {"/to-http", "/to-https-to-http", "/plain-first", "/relative-first", "/no-content"}) {
        TComPtr<IDownload> download;
        ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, download), S_OK);
        const auto sink = Listen(download);
        download->Open(secure.Url(path));
        EXPECT_EQ(sink->AwaitEvents(), "X") << path;
        EXPECT_THAT(MessageOf([&] { download->GetSize(); }),
                    StartsWith("File error (\"" + secure.Url(path) + "\"):\n"));
    }
    EXPECT_EQ(plainRequests, 0);

    const auto sink = Listen();
    m_download->Open(secure.Url("/to-data"));
    EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CP+D"));
    EXPECT_TRUE(platform::AsText({m_download->GetData(), 100'000}) == m_body);
}

// Raw replies: interim replies before the final one are passed over, also after a redirect, and the sinks hear of the
// final one alone; a switch of protocols that nothing asked for fails.
TEST_F(Download, PassesOverInterimRepliesButNotASwitchOfProtocols) {
    const std::string data = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + m_body;
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload; as=style\r\n\r\n";
    const std::string moreHints =
        "HTTP/1.1 103 Early Hints\r\nLink: </a.js>; rel=preload; as=script\r\nLink: </b.png>; rel=preload\r\n\r\n";
    const test::RawTlsServer secure({
        {"/continue", {"HTTP/1.1 100 Continue\r\n\r\n" + data}},
        {"/processing", {"HTTP/1.1 102 Processing\r\nContent-Length: 5\r\n\r\n" + data}},
        {"/hints", {hints + data}},
        {"/several-hints", {hints + moreHints + "HTTP/1.1 100 Continue\r\n\r\n" + hints + data}},
        {"/to-hints", {hints + "HTTP/1.1 302 Found\r\nLocation: /several-hints\r\nContent-Length: 0\r\n\r\n"}},
        {"/switching", {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n" + data}},
        {"/hinted-switching", {hints + "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n" + data}},
        {"/hinted-missing", {hints + "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}},
        {"/hinted-not-modified", {hints + "HTTP/1.1 304 Not Modified\r\n\r\n"}},
    });
    for (const char* path : {"/continue", "/processing", "/hints", "/several-hints", "/to-hints"}) {
        TComPtr<IDownload> download;
        ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, download), S_OK);
        const auto sink = Listen(download);
        download->Open(secure.Url(path));
        EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CP+D")) << path;
        EXPECT_EQ(sink->total, 100'000U) << path;
        EXPECT_EQ(download->GetSize(), 100'000U) << path;
        EXPECT_TRUE(platform::AsText({download->GetData(), 100'000}) == m_body) << path;
    }
    const auto fileError = [&](const char* path, const char* text) {
        return "File error (\"" + secure.Url(path) + "\"):\n" + text;
    };
    const std::pair<const char*, std::string> failures[] = {
        {"/switching", fileError("/switching", "The server answered 101, which was not asked for")},
        {"/hinted-switching", fileError("/hinted-switching", "The server answered 101, which was not asked for")},
        {"/hinted-not-modified", fileError("/hinted-not-modified", "The server answered 304 without content")},
        {"/hinted-missing", "File not found : " + secure.Url("/hinted-missing")},
    };
    for (const auto& [path, failure] : failures) {
        TComPtr<IDownload> download;
        ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, download), S_OK);
        const auto sink = Listen(download);
        download->Open(secure.Url(path));
        EXPECT_EQ(sink->AwaitEvents(), "X") << path;
        EXPECT_EQ(MessageOf([&] { download->GetSize(); }), failure);
    }
}

TEST_F(Download, AnErrorStatusIsFileNotFoundAlsoInsideOnCancel) {
    const auto sink = Listen();
    const std::string url = m_server.Url("/broken");
    sink->onEnd = [&] { EXPECT_EQ(Failure(), "File not found : " + url); };
    m_download->Open(url);
    EXPECT_EQ(sink->AwaitEvents(), "X");
    try {
        m_download->GetData();
        ADD_FAILURE();
    } catch (const Tools::ExceptionPtr& error) {
        EXPECT_TRUE(Tools::TryCast<Tools::IFileException>(*error));
        EXPECT_FALSE(Tools::TryCast<Tools::IFileCancelException>(*error));
    }
}

TEST_F(Download, FailuresNameTheUrl) {
    m_download->Open(m_server.Url("/missing"));
    EXPECT_EQ(Failure(), "File not found : " + m_server.Url("/missing"));
    m_server.Finish(false);
    for (const std::string& url : {m_server.Url("/held"), std::string("file:///etc/passwd")}) {
        m_download->Open(url);
        EXPECT_THAT(Failure(), StartsWith("File error (\"" + url + "\"):\n"));
    }
}

TEST_F(Download, TheFirstSinkThatRefusesCancels) {
    const auto first = Listen();
    const auto second = Listen();
    first->onProgress = [&] {
        EXPECT_THAT(Failure(), StartsWith("Invalid operation : "));
        return false;
    };
    m_download->Open(m_server.Url("/sized"));
    EXPECT_EQ(first->AwaitEvents(), "CPX");
    EXPECT_EQ(second->AwaitEvents(), "CX");
    EXPECT_EQ(Failure(), "File loading canceled (\"" + m_server.Url("/sized") + "\")");
}

TEST_F(Download, AReplacedDownloadIsNoLongerHeard) {
    m_download->Open(m_server.Url("/held"));
    m_download->Open(m_server.Url("/empty"));
    m_download->GetSize();
    const auto sink = Listen();
    m_server.Finish(false);
    m_download.Reset();
    while (test::CallExport("libSurrow.so", "DllCanUnloadNow") != S_OK) std::this_thread::yield();
    EXPECT_EQ(sink->events.find('X'), std::string::npos);
    ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, m_download), S_OK);
}

TEST_F(Download, OutlivesItsClientAndEndsOnItsOwnThread) {
    const auto sink = Listen();
    m_download->Open(m_server.Url("/held"));
    m_download.Reset();
    m_server.Finish(true);
    EXPECT_THAT(sink->AwaitEvents(), MatchesRegex("CP+D"));
    ASSERT_EQ(platform::CoCreateInstance(CLSID_Download, m_download), S_OK);
}

TEST_F(Download, IsAbandonedInSilenceAtShutDown) {
    const auto sink = Listen();
    m_download->Open(m_server.Url("/held"));
    platform::DetachModules();
    EXPECT_THAT(Failure(), StartsWith("File loading canceled"));
    m_server.Finish(false);
    EXPECT_EQ(sink->events.find('X'), std::string::npos);
}

TEST(DownloadRegistration, ItsNineKeysComeAndGo) {
    const std::string id = "{5D6C874E-9D87-483C-AC41-4F03CA003B4B}";
    const auto countKeys = [&] {
        const std::string keys[] = {"CLSID\\" + id,
                                    "CLSID\\" + id + "\\InprocServer32",
                                    "CLSID\\" + id + "\\ProgID",
                                    "CLSID\\" + id + "\\VersionIndependentProgID",
                                    "corvath.download",
                                    "corvath.download\\CLSID",
                                    "corvath.download\\CurVer",
                                    "corvath.download.1",
                                    "corvath.download.1\\CLSID"};
        return std::ranges::count_if(
            keys, [](const auto& key) { return platform::RegistryKey(HKEY_CLASSES_ROOT, key).String().has_value(); });
    };
    ASSERT_EQ(test::CallExport("libSurrow.so", "DllUnregisterServer"), S_OK);
    EXPECT_EQ(countKeys(), 0);
    ASSERT_EQ(test::CallExport("libSurrow.so", "DllRegisterServer"), S_OK);
    EXPECT_EQ(countKeys(), 9);
}

}  // namespace
