#include <gmock/gmock.h>

#include "Support.h"
#include "URLBuffer.h"

namespace Tools {
namespace {

class Buffer : public testing::Test {
protected:
    Buffer() {
        m_server.Start();
        m_buffer = MakeObject<cURLBuffer>(std::string_view(m_server.Url("/held")));
        m_buffer->Start();
    }

    const std::string m_body = Pattern(100'000);
    HoldingServer m_server{m_body};
    TComPtr<cURLBuffer> m_buffer;
};

TEST_F(Buffer, AViewComesEarlyAndSurvivesGrowth) {
    const std::uint8_t* early = m_buffer->Map(10, 5);
    EXPECT_EQ(m_buffer->GetSize(early), 10U);
    m_server.Finish(true);

    EXPECT_EQ(m_buffer->GetSize(m_buffer->Map(0, 99'000)), 1'000U);
    EXPECT_EQ(platform::AsText({early, 10}), m_body.substr(5, 10));
    m_buffer->Unmap(early);
    EXPECT_EQ(MessageOf([&] { m_buffer->GetSize(early); }), "Attempt to dereference NULL pointer");
}

TEST_F(Buffer, ARangePastTheEndRaises) {
    m_server.Finish(true);
    EXPECT_EQ(MessageOf([&] { m_buffer->Map(10, 100'000); }), "Argument length out of range in cURLBuffer::Map");
    EXPECT_EQ(MessageOf([&] { m_buffer->Map(0xFFFFFFFF, 2); }), "Argument length out of range in cURLBuffer::Map");
    EXPECT_EQ(MessageOf([&] { m_buffer->Map(0, 100'001); }), "Argument offset out of range in cURLBuffer::Map");
}

TEST_F(Buffer, AFailureWakesEveryReader) {
    const auto read = [&] { return MessageOf([&] { m_buffer->Map(1'000); }); };
    auto first = std::async(std::launch::async, read);
    auto second = std::async(std::launch::async, read);
    m_buffer->Map(50);
    m_server.Finish(false);
    EXPECT_THAT(first.get(), testing::StartsWith("File error"));
    EXPECT_THAT(second.get(), testing::StartsWith("File error"));
}

}  // namespace
}  // namespace Tools
