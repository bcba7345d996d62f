#include <platform/ScopeExit.h>
#include <platform/Transfer.h>
#include <support/LoopbackServer.h>
#include <support/TlsServer.h>

#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

class Transfer : public testing::Test {
protected:
    Transfer() {
        m_server.Get("/text", [](auto&, auto& reply) { reply.set_content("0123456789", "text/plain"); });
        m_server.Get("/empty", [](auto&, auto& reply) { reply.set_content("", "text/plain"); });
        m_server.Get("/moved", [](auto&, auto& reply) { reply.set_redirect("/text"); });
        m_server.Get("/local", [](auto&, auto& reply) { reply.set_redirect("file:///etc/passwd"); });
        m_server.Get("/cut", [](auto&, auto& reply) {
            reply.set_content_provider(8, "text/plain", [](auto, auto, auto& sink) { return !sink.write("0123", 4); });
        });
        m_server.Get("/two words", [](auto&, auto& reply) { reply.set_content("0", "text/plain"); });
        m_server.Get("/endless", [](auto&, auto& reply) {
            reply.set_chunked_content_provider("text/plain", [](auto, auto& sink) { return sink.write("0123", 4); });
        });
        m_server.Start();
    }

    test::LoopbackServer m_server;
};

TEST_F(Transfer, ReportsHowItEnded) {
    const struct {
        const char* path;
        std::uint64_t limit;
        TransferStatus status;
        const char* heard;
    } cases[] = {
        {"/moved", 10, TransferStatus::Complete, "[10]0123456789"},
        {"/empty", 10, TransferStatus::Complete, "[0]"},
        {"/two words", 10, TransferStatus::Complete, "[1]0"},
        {"/text", 9, TransferStatus::TooLarge, ""},
        {"/missing", 10, TransferStatus::HttpError, ""},
        {"/local", 10'000, TransferStatus::Failed, ""},
        {"/cut", 10, TransferStatus::Failed, "[8]0123"},
    };
    for (const auto& each : cases) {
        std::string heard;
        const TransferListener listener{
            .onResponse = [&](auto length) { return !heard.append('[' + std::to_string(*length) + ']').empty(); },
            .onData = [&](ByteSpan data) { return !heard.append(AsText(data)).empty(); }};
        EXPECT_EQ(Download(m_server.Url(each.path), {.maxBytes = each.limit}, listener).status, each.status)
            << each.path;
        EXPECT_EQ(heard, each.heard);
    }
}

TEST_F(Transfer, EndsWhenTheContentOrTheSilenceDoesNot) {
    EXPECT_EQ(Download(m_server.Url("/endless"), {.maxBytes = 1000}, {}).status, TransferStatus::TooLarge);

    std::promise<void> givenUp;
    test::LoopbackServer silent;
    silent.Get("/", [wait = givenUp.get_future().share()](auto&, auto&) { wait.get(); });
    silent.Start();
    EXPECT_EQ(Download(silent.Url("/"), {.timeout = std::chrono::seconds(1)}, {}).status, TransferStatus::Failed);
    givenUp.set_value();
}

TEST_F(Transfer, AListenerCancelsOrThrows) {
    const std::string url = m_server.Url("/text");
    EXPECT_EQ(Download(url, {}, {.keepGoing = [] { return false; }}).status, TransferStatus::Cancelled);
    EXPECT_THROW(Download(url, {}, {.onData = [](ByteSpan) -> bool { throw std::range_error(""); }}), std::range_error);
}

TEST(TransferResponse, IsHeardBeforeABodyThatNeverComes) {
    std::promise<void> givenUp;
    test::LoopbackServer server;
    server.Get("/", [wait = givenUp.get_future().share()](auto&, auto& reply) {
        reply.set_content_provider(8, "text/plain", [wait](auto, auto, auto&) {
            wait.get();
            return false;
        });
    });
    server.Start();
    std::optional<std::uint64_t> heard;
    const TransferListener listener{.onResponse = [&](auto length) { return (heard = length).has_value(); },
                                    .keepGoing = [&] { return !heard; }};
    EXPECT_EQ(Download(server.Url("/"), {.timeout = 1s}, listener).status, TransferStatus::Cancelled);
    EXPECT_EQ(heard, 8U);
    givenUp.set_value();
}

// Servers that send a first piece at once and then another every 50 ms, ten times, against a floor of 1000 bytes
// a second in every 100 ms. What a server sent first does not carry it once it trickles. The default floor gives the
// same servers far more time.
TEST(TransferFloor, IsHeldOverTheWholeTransfer) {
    test::LoopbackServer server;
    server.Get(R"(/(\d+)/(\d+))", [](const auto& request, auto& reply) {
        const std::string first(std::stoul(request.matches[1]), 'x');
        const std::string piece(std::stoul(request.matches[2]), 'x');
        reply.set_chunked_content_provider("text/plain", [first, piece, sent = -1](auto, auto& sink) mutable {
            if (sent++ < 0) return first.empty() || sink.write(first.data(), first.size());
            std::this_thread::sleep_for(50ms);
            if (sent <= 10) return sink.write(piece.data(), piece.size());
            sink.done();
            return true;
        });
    });
    server.Start();
    EXPECT_EQ(Download(server.Url("/0/1"), {}, {}).status, TransferStatus::Complete);
    EXPECT_EQ(Download(server.Url("/100000/1"), {}, {}).status, TransferStatus::Complete);

    const ProgressFloor before = SetProgressFloor({.bytesPerSecond = 1000, .span = 100ms});
    const ScopeExit restore([&] { SetProgressFloor(before); });
    const std::string slow = "The server sends too slowly";
    const struct {
        const char* path;
        TransferStatus status;
        std::string errorText;
    } cases[] = {
        {"/0/1", TransferStatus::Failed, slow},
        {"/100000/1", TransferStatus::Failed, slow},
        {"/0/2500", TransferStatus::Complete, ""},
        {"/100000/2500", TransferStatus::Complete, ""},
    };
    for (const auto& each : cases) {
        const TransferResult result = Download(server.Url(each.path), {}, {});
        EXPECT_EQ(result.status, each.status) << each.path;
        EXPECT_EQ(result.errorText, each.errorText) << each.path;
    }
}

// Interim replies that go on for ever bring no content, so the floor gives the transfer up.
TEST(TransferFloor, IsNotHeldUpByInterimReplies) {
    const test::RawTlsServer server(
        {{"/hints", {.repeated = "HTTP/1.1 103 Early Hints\r\nLink: </a.js>; rel=preload\r\n\r\n"}}});
    const ProgressFloor before = SetProgressFloor({.bytesPerSecond = 1000, .span = 100ms});
    const ScopeExit restore([&] { SetProgressFloor(before); });
    const TransferResult result = Download(server.Url("/hints"), {.schemes = "https"}, {});
    EXPECT_EQ(result.status, TransferStatus::Failed);
    EXPECT_EQ(result.errorText, "The server sends too slowly");
}

// A download takes the handle that the last one left, with its connections and nothing of its options: a user agent,
// a limit, or the schemes that a chain over https was bound to.
TEST(TransferHandles, KeepTheirConnectionsAndNothingElse) {
    const std::string data = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789";
    const test::RawTlsServer secure({{"/kept", {data, true, true}}, {"/last", {data}}});
    for (const char* path : {"/kept", "/kept", "/last"}) {
        EXPECT_EQ(Download(secure.Url(path), {.schemes = "https", .userAgent = "first"}, {}).status,
                  TransferStatus::Complete);
    }
    EXPECT_EQ(secure.Connections(), 1);

    std::vector<std::string> agents;
    test::LoopbackServer plain;
    plain.Get("/text", [&](const auto& request, auto& reply) {
        agents.push_back(request.get_header_value("User-Agent"));
        reply.set_content("0123456789", "text/plain");
    });
    plain.Start();
    EXPECT_EQ(Download(plain.Url("/text"), {.userAgent = "first", .maxBytes = 9}, {}).status, TransferStatus::TooLarge);
    EXPECT_EQ(Download(plain.Url("/text"), {.schemes = "http"}, {}).status, TransferStatus::Complete);
    EXPECT_THAT(agents, testing::ElementsAre("first", ""));
}

// Without a length or chunks, only the server's close_notify tells a whole body from one whose connection was cut. It
// is the last response's that counts, on a connection of its own or on the one that a redirect kept.
TEST(TransferOverTls, ABodyIsWholeOnlyWhenItsEndIsKnown) {
    const std::string body(10'000, 'x');
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const std::string sized = head + "Content-Length: 10000\r\n\r\n";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n2710\r\n" + body + "\r\n0\r\n\r\n";
    const auto moved = [](const char* to, bool keepAlive = false) {
        return test::RawTlsServer::Reply{
            "HTTP/1.1 302 Found\r\nLocation: " + std::string(to) + "\r\nContent-Length: 0\r\n\r\n", false, keepAlive};
    };
    const struct {
        const char* path;
        test::RawTlsServer::Reply reply;
        TransferStatus status;
        std::uint64_t received;
        int connections;
    } cases[] = {
        {"/unsized", {head + "\r\n" + body, true}, TransferStatus::Complete, 10'000, 1},
        {"/unsized-dropped", {head + "\r\n" + body, false}, TransferStatus::Failed, 10'000, 1},
        {"/sized-dropped", {sized + body, false}, TransferStatus::Complete, 10'000, 1},
        {"/short", {sized + body.substr(5'000), true}, TransferStatus::Failed, 5'000, 1},
        {"/chunked-dropped", {chunked, false}, TransferStatus::Complete, 10'000, 1},
        {"/moved", moved("/unsized"), TransferStatus::Complete, 10'000, 2},
        {"/moved-dropped", moved("/unsized-dropped"), TransferStatus::Failed, 10'000, 2},
        {"/kept", moved("/unsized", true), TransferStatus::Complete, 10'000, 1},
        {"/kept-dropped", moved("/unsized-dropped", true), TransferStatus::Failed, 10'000, 1},
    };
    std::map<std::string, test::RawTlsServer::Reply> replies;
    for (const auto& each : cases) replies[each.path] = each.reply;
    const test::RawTlsServer server(replies);
    for (const auto& each : cases) {
        std::uint64_t received = 0;
        const TransferListener listener{.onData = [&](ByteSpan data) { return (received += data.size()) > 0; }};
        const int connections = server.Connections();
        const TransferResult result = Download(server.Url(each.path), {.schemes = "https"}, listener);
        EXPECT_EQ(result.status, each.status) << each.path << ": " << result.errorText;
        EXPECT_EQ(received, each.received) << each.path;
        EXPECT_EQ(server.Connections() - connections, each.connections) << each.path;
    }
}

// Raw replies over TLS, and a plain server that counts what it is asked. Once a chain has gone over https, no request
// leaves it for another scheme, whatever the redirect says; a redirect is one location, and what is handed over is a
// final response of 2xx.
TEST(TransferRedirects, LeaveHttpsOnlyForHttpsAndEndInContent) {
    std::atomic<int> plainRequests = 0;
    std::string secureUrl;  // the raw server's, once it listens
    test::LoopbackServer plain;
    plain.Get("/plain", [&](auto&, auto& reply) {
        ++plainRequests;
        reply.set_content(std::string(777, 'p'), "text/plain");
    });
    plain.Get(R"(/to-https(/.*))",
              [&](const auto& request, auto& reply) { reply.set_redirect(secureUrl + request.matches[1].str(), 302); });
    plain.Start();
    const std::string toPlain = "Location: " + plain.Url("/plain") + "\r\n";
    const std::string toData = "Location: /data\r\n";
    const auto moved = [](int status, const std::string& locations, const std::string& body = "", bool keep = false) {
        return test::RawTlsServer::Reply{"HTTP/1.1 " + std::to_string(status) + " Moved\r\n" + locations +
                                             "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                                             (keep ? "" : "Connection: close\r\n") + "\r\n" + body,
                                         true, keep};
    };
    const std::string data = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789";
    const test::RawTlsServer secure({
        {"/data", {data}},
        {"/to-http", moved(302, toPlain)},
        {"/to-https-to-http", moved(301, "Location: /to-http\r\n")},
        {"/to-ftp", moved(307, "Location: ftp://127.0.0.1/data\r\n")},
        {"/to-https", moved(307, toData)},
        {"/to-https-kept", moved(308, toData, "Moved to /data", true)},
        {"/to-https-long", moved(302, toData, std::string(100'000, 'm'))},
        {"/loop", moved(302, "Location: /loop\r\n")},
        {"/two-plain-first", moved(302, toPlain + toData)},
        {"/two-relative-first", moved(302, toData + toPlain)},
        {"/two-same", moved(303, toData + toData)},
        {"/nowhere", moved(302, "")},
        {"/blank", moved(302, "Location: \t \r\n")},
        {"/to-http-upper", moved(302, "Location: HTTP://" + plain.Url("/plain").substr(7) + "\r\n")},
        {"/not-modified", moved(304, "")},
        {"/spaced-moved", {"HTTP/1.1  302 Found\r\n" + toData + "Content-Length: 5\r\nConnection: close\r\n\r\nmoved"}},
        {"/fed-moved", {"HTTP/1.1 \f302 Found\r\n" + toData + "Content-Length: 5\r\nConnection: close\r\n\r\nmoved"}},
    });
    secureUrl = secure.Url("");

    const std::string leaves = "A redirect leads from https to another scheme";
    const std::string twice = "A redirect names more than one location";
    const struct {
        std::string url;
        TransferStatus status;
        std::string heard;
        std::string errorText;
        int connections;
    } cases[] = {
        {secure.Url("/to-http"), TransferStatus::Failed, "", leaves, 1},
        {secure.Url("/to-https-to-http"), TransferStatus::Failed, "", leaves, 2},
        {plain.Url("/to-https/to-http"), TransferStatus::Failed, "", leaves, 1},
        {secure.Url("/to-ftp"), TransferStatus::Failed, "", leaves, 1},
        {secure.Url("/to-https"), TransferStatus::Complete, "[10]0123456789", "", 2},
        {secure.Url("/to-https-kept"), TransferStatus::Complete, "[10]0123456789", "", 1},
        {secure.Url("/to-https-long"), TransferStatus::Complete, "[10]0123456789", "", 2},
        {plain.Url("/to-https/data"), TransferStatus::Complete, "[10]0123456789", "", 1},
        {plain.Url("/to-https/to-https"), TransferStatus::Complete, "[10]0123456789", "", 2},
        {secure.Url("/loop"), TransferStatus::Failed, "", "Too many redirects", 11},
        {secure.Url("/two-plain-first"), TransferStatus::Failed, "", twice, 1},
        {secure.Url("/two-relative-first"), TransferStatus::Failed, "", twice, 1},
        {secure.Url("/two-same"), TransferStatus::Failed, "", twice, 1},
        {secure.Url("/nowhere"), TransferStatus::Failed, "", "The server answered 302 without content", 1},
        {secure.Url("/blank"), TransferStatus::Failed, "", "A redirect names no location that can be followed", 1},
        {secure.Url("/to-http-upper"), TransferStatus::Failed, "", leaves, 1},
        {secure.Url("/not-modified"), TransferStatus::Failed, "", "The server answered 304 without content", 1},
        {secure.Url("/spaced-moved"), TransferStatus::Complete, "[10]0123456789", "", 2},
        {secure.Url("/fed-moved"), TransferStatus::Failed, "", "The server answered 302 without content", 1},
    };
    for (const auto& each : cases) {
        std::string heard;
        const TransferListener listener{
            .onResponse = [&](auto length) { return !heard.append('[' + std::to_string(*length) + ']').empty(); },
            .onData = [&](ByteSpan data) { return !heard.append(AsText(data)).empty(); }};
        const int connections = secure.Connections();
        const TransferResult result = Download(each.url, {.schemes = "http,https,ftp"}, listener);
        EXPECT_EQ(result.status, each.status) << each.url << ": " << result.errorText;
        EXPECT_EQ(result.errorText, each.errorText) << each.url;
        EXPECT_EQ(heard, each.heard) << each.url;
        EXPECT_EQ(secure.Connections() - connections, each.connections) << each.url;
    }
    EXPECT_EQ(plainRequests, 0);
}

// Raw replies over TLS. Interim replies before the final one are passed over, however many and whatever headers they
// carry, and only the final reply's body is content, also after a redirect; a switch of protocols, which nothing asks
// for, fails, and so do a request that gets no final reply, an interim reply that brings bytes of a body, and a status
// line written "http/" that is not a 200, which libcurl takes for one.
TEST(TransferInterimReplies, ArePassedOverButForASwitchOfProtocols) {
    const std::string data = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789";
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload; as=style\r\n\r\n";
    const std::string moreHints =
        "HTTP/1.1 103 Early Hints\r\nLink: </a.js>; rel=preload; as=script\r\nLink: </b.png>; rel=preload\r\n\r\n";
    const std::string switching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n\r\n";
    std::string many;
    for (int i = 0; i < 200; ++i) many += i % 2 ? hints : "HTTP/1.1 102 Processing\r\n\r\n";
    std::string flood;
    while (flood.size() < (1 << 20)) flood += moreHints;
    const test::RawTlsServer server({
        {"/continue", {"HTTP/1.1 100 Continue\r\n\r\n" + data}},
        {"/processing", {"HTTP/1.1 102 Processing\r\n\r\n" + data}},
        {"/hints", {hints + data}},
        {"/several-hints", {hints + moreHints + hints + data}},
        {"/all-kinds", {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" + moreHints + data}},
        {"/many", {many + data}},
        {"/unknown", {"HTTP/1.1 199 Whatever\r\nX-Note: 1\r\n\r\n" + data}},
        {"/sized", {"HTTP/1.1 103 Early Hints\r\nContent-Length: 5\r\n\r\n" + data}},
        {"/sized-then-unsized",
         {"HTTP/1.1 100 Continue\r\nContent-Length: 5\r\n\r\nHTTP/1.1 200 OK\r\nConnection: close\r\n\r\n0123456789"}},
        {"/chunked", {"HTTP/1.1 103 Early Hints\r\nTransfer-Encoding: chunked\r\n\r\n" + data}},
        {"/located", {"HTTP/1.1 103 Early Hints\r\nLocation: /hints\r\nLocation: /many\r\n\r\n" + data}},
        {"/hinted-chunks",
         {hints + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n01234\r\n5\r\n56789\r\n0\r\n\r\n"}},
        {"/to-hints", {hints + "HTTP/1.1 302 Found\r\nLocation: /several-hints\r\nContent-Length: 0\r\n\r\n"}},
        {"/hinted-not-modified", {hints + "HTTP/1.1 304 Not Modified\r\n\r\n"}},
        {"/hinted-missing", {hints + "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing"}},
        {"/hinted-no-final", {hints + moreHints}},
        {"/hinted-body", {"HTTP/1.1 103 Early Hints\r\nContent-Length: 5\r\n\r\nhints" + data}},
        {"/old-hints", {"HTTP/1.0 103 Early Hints\r\nLink: </a.js>; rel=preload\r\n\r\n" + data}},
        {"/kept-to-hints",
         {hints + "HTTP/1.1 307 Moved\r\nLocation: /hints\r\nContent-Length: 5\r\n\r\nmoved", true, true}},
        {"/flood", {flood + data}},
        {"/switching", {switching + data}},
        {"/spaced-switching", {"HTTP/1.1  101 Switching Protocols\r\n\r\n" + data}},
        {"/hinted-switching", {hints + switching + data}},
        {"/switching-alone", {switching}},
        {"/fed-switching", {"HTTP/1.1 \f101 Switching Protocols\r\n\r\n" + data}},
        {"/fed-hints", {"HTTP/1.1 \f103 Early Hints\r\n\r\n" + data}},
        {"/lower-hints", {"http/1.1 103 Early Hints\r\nLink: </a.js>; rel=preload\r\n\r\n" + data}},
        {"/lower-switching", {"Http/1.1 101 Switching Protocols\r\n\r\n" + data}},
        {"/hinted-lower-moved", {hints + "http/1.1 302 Found\r\nLocation: /hints\r\nContent-Length: 0\r\n\r\n"}},
        {"/hinted-lower-final", {hints + "http/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"}},
    });

    const std::string unasked = "The server answered 101, which was not asked for";
    // libcurl reads such a status line as a final reply, and the one behind it would be content.
    const std::string unread = "The server's status line cannot be read";
    const struct {
        std::string path;
        TransferStatus status;
        std::string heard;
        std::optional<std::string> errorText;  // not given for what libcurl says
        int connections;
    } cases[] = {
        {"/continue", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/processing", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/hints", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/several-hints", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/all-kinds", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/many", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/unknown", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/sized", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/sized-then-unsized", TransferStatus::Complete, "[?]0123456789", "", 1},
        {"/chunked", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/located", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/hinted-chunks", TransferStatus::Complete, "[?]0123456789", "", 1},
        {"/to-hints", TransferStatus::Complete, "[10]0123456789", "", 2},
        {"/hinted-not-modified", TransferStatus::Failed, "", "The server answered 304 without content", 1},
        {"/hinted-missing", TransferStatus::HttpError, "", std::nullopt, 1},
        {"/hinted-no-final", TransferStatus::Failed, "", std::nullopt, 1},
        {"/hinted-body", TransferStatus::Failed, "", std::nullopt, 1},
        {"/old-hints", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/kept-to-hints", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/flood", TransferStatus::Failed, "", std::nullopt, 1},
        {"/switching", TransferStatus::Failed, "", unasked, 1},
        {"/spaced-switching", TransferStatus::Failed, "", unasked, 1},
        {"/hinted-switching", TransferStatus::Failed, "", unasked, 1},
        {"/switching-alone", TransferStatus::Failed, "", unasked, 1},
        {"/fed-switching", TransferStatus::Failed, "", unasked, 1},
        {"/fed-hints", TransferStatus::Complete, "[10]0123456789", "", 1},
        {"/lower-hints", TransferStatus::Failed, "", unread, 1},
        {"/lower-switching", TransferStatus::Failed, "", unread, 1},
        {"/hinted-lower-moved", TransferStatus::Failed, "", unread, 1},
        {"/hinted-lower-final", TransferStatus::Complete, "[10]0123456789", "", 1},
    };
    for (const auto& each : cases) {
        std::string heard;
        const TransferListener listener{
            .onResponse =
                [&](auto length) {
                    return !heard.append('[' + (length ? std::to_string(*length) : "?") + ']').empty();
                },
            .onData = [&](ByteSpan data) { return !heard.append(AsText(data)).empty(); }};
        const int connections = server.Connections();
        const TransferResult result = Download(server.Url(each.path), {.schemes = "https"}, listener);
        EXPECT_EQ(result.status, each.status) << each.path << ": " << result.errorText;
        if (each.errorText) {
            EXPECT_EQ(result.errorText, *each.errorText) << each.path;
        }
        EXPECT_EQ(heard, each.heard) << each.path;
        EXPECT_EQ(server.Connections() - connections, each.connections) << each.path;
    }
}

}  // namespace
}  // namespace platform
