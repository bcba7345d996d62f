#include <platform/ScopeExit.h>
#include <platform/Transfer.h>
#include <support/LoopbackServer.h>
#include <support/TlsServer.h>

#include <gmock/gmock.h>

#include <future>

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

}  // namespace
}  // namespace platform
