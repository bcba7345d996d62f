#include <platform/Transfer.h>
#include <support/LoopbackServer.h>

#include <gmock/gmock.h>

#include <future>

namespace platform {
namespace {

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

}  // namespace
}  // namespace platform
