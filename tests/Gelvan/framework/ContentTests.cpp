#include <support/Files.h>
#include <support/LoopbackServer.h>
#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include <filesystem>

#include "framework/XmlParserService.h"
#include "framework/files/FileMapping.h"

namespace gelvan {
namespace {

using platform::ToUtf16;

// The content, or the code of the failure.
std::string Fetch(const std::string& name, const std::string& base = {}) {
    cFileMapping file;
    const tErrorID status = file.Open(ToUtf16(name), ToUtf16(base));
    return status.Failed() ? platform::ToHex(status.Code()) : std::string(platform::AsText(file.Content()));
}

TEST(Content, ComesFromAFileUnderTheBaseFolder) {
    const std::string path = test::WriteFile(test::ScratchPath("scènes/art/図.bmp"), "pixels");
    const std::string base = test::ScratchPath("scènes");
    EXPECT_EQ(Fetch("art\\図.BMP", base), "pixels");
    EXPECT_EQ(Fetch("art/図.bmp", base + "/"), "pixels");
    EXPECT_EQ(Fetch(path, "/elsewhere"), "pixels");

    test::WriteFile(base + "/empty.bmp", "");
    for (const char* name : {"missing.bmp", "empty.bmp", "art"}) EXPECT_EQ(Fetch(name, base), "C0030004") << name;
}

TEST(Content, RefusesAFileThatNoStreamCouldHold) {
    const std::string path = test::WriteFile(test::ScratchPath("huge.bmp"), "");
    std::filesystem::resize_file(path, 1 << 28);
    cFileMapping file;
    EXPECT_EQ(file.Open(ToUtf16(path)), errors::ContentTooLarge);
    EXPECT_EQ(file.GetRefusedSize(), 1U << 28);
}

TEST(Content, HandsOutOnlyViewsThatLieInsideIt) {
    cFileMapping file;
    ASSERT_EQ(file.Open(ToUtf16(test::WriteFile(test::ScratchPath("digits"), "0123456789"))), errors::NoError);
    const std::uint8_t* rest = file.Allocate(0, 6);
    EXPECT_EQ(platform::AsText({rest, file.Size(rest)}), "6789");
    EXPECT_TRUE(file.Check(rest, kReadAccess));
    EXPECT_FALSE(file.Check(rest, kWriteAccess));
    file.Free(rest);
    EXPECT_FALSE(file.Check(rest, kReadAccess));
    EXPECT_EQ(file.Size(), 10U);

    EXPECT_EQ(file.Allocate(0, 11), nullptr);
    EXPECT_EQ(file.Allocate(5, 6), nullptr);
    EXPECT_EQ(file.Allocate(SIZE_MAX, 2), nullptr);
}

TEST(Content, IsSavedAtItsSize) {
    const std::string path = test::WriteFile(test::ScratchPath("digits"), "0123456789");
    cFileMapping file;
    ASSERT_EQ(file.OpenForWriting(ToUtf16(path), 4), errors::NoError);
    *file.Allocate(1, 1) = 'x';
    EXPECT_EQ(file.Close(), errors::NoError);
    EXPECT_EQ(test::ReadFile(path), "0x23");
    EXPECT_EQ(file.OpenForWriting(u"http://127.0.0.1/a", 4), errors::FileNotFound);
}

TEST(Content, IsDownloadedWholeOrNotAtAll) {
    const std::string secret = "file://" + test::WriteFile(test::ScratchPath("secret"), "secret");
    test::LoopbackServer server;
    server.Get("/art/a.bmp", [](auto&, httplib::Response& reply) { reply.set_content("pixels", "image/bmp"); });
    server.Get("/moved", [](auto&, httplib::Response& reply) { reply.set_redirect("/art/a.bmp"); });
    server.Get("/local", [&](auto&, httplib::Response& reply) { reply.set_redirect(secret); });
    server.Get("/cut", [](auto&, httplib::Response& reply) {
        reply.set_content_provider(100, "image/bmp", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return offset == 0 && sink.write("pix", 3);
        });
    });
    server.Get("/huge", [](auto&, httplib::Response& reply) {
        reply.set_content_provider(1 << 28, "image/bmp", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            return sink.write("pix", 3);
        });
    });
    server.Start();

    EXPECT_EQ(Fetch(server.Url("/moved"), "/scenes"), "pixels");
    EXPECT_EQ(Fetch("art\\a.bmp", server.Url("/")), "pixels");
    EXPECT_EQ(Fetch(server.Url("/huge")), "C024B004");
    for (const std::string& url : {server.Url("/cut"), server.Url("/missing"), server.Url("/local"), secret}) {
        EXPECT_EQ(Fetch(url), "C0030005") << url;
    }
}

// The character data of a document, or "refused".
cWString Parse(const std::string& document) {
    struct cCollector : xercesc::HandlerBase {
        void characters(const XMLCh* characters, XMLSize_t length) override { text.append(characters, length); }
        cWString text;
    } collector;
    const auto service = MakeObject<cXmlParserService>();
    ThrowIfFailed(service->Start());
    const auto parser = service->CreateParser();
    parser->setDocumentHandler(&collector);
    parser->setErrorHandler(&collector);
    try {
        parser->parse(xercesc::MemBufInputSource(platform::AsBytes(document).data(), document.size(), "document"));
    } catch (const xercesc::SAXParseException&) {
        return u"refused";
    }
    return collector.text;
}

TEST(XmlParser, ExpandsOnlyInternalEntitiesAndOnlySoFar) {
    EXPECT_EQ(Parse("<!DOCTYPE a [<!ENTITY e 'inner'>]><a>&e;</a>"), u"inner");

    const std::string secret = test::WriteFile(test::ScratchPath("secret"), "secret");
    EXPECT_EQ(Parse("<!DOCTYPE a [<!ENTITY e SYSTEM '" + secret + "'>]><a>&e;</a>"), u"refused");

    std::string bomb = "<!DOCTYPE a [<!ENTITY e0 'x'>";
    for (int level = 1; level <= 30; ++level) {
        const std::string below = "&e" + std::to_string(level - 1) + ";";
        bomb += "<!ENTITY e" + std::to_string(level) + " '" + below + below + "'>";
    }
    EXPECT_EQ(Parse(bomb + "]><a>&e30;</a>"), u"refused");
}

}  // namespace
}  // namespace gelvan
