#include <support/LoopbackServer.h>
#include <support/TlsServer.h>

#include <atomic>
#include <filesystem>

#include "Markup.h"

namespace markup {
namespace {

using Attributes = std::map<std::string, std::string>;

const std::string kClasses = R"(
    <CLASS_DECLARE name="Base"><MEMBER name="a" type="long"/><MEMBER name="b" type="long"/>
        <MESSAGE name="OnCreate"><CODE>a=0; b=0;</CODE></MESSAGE></CLASS_DECLARE>
    <CLASS_DECLARE name="C" parent="Base"><MEMBER name="c" type="float"/>
        <MESSAGE name="OnCreate"><CODE>super(); c=0.0;</CODE></MESSAGE></CLASS_DECLARE>)";

std::string View(std::string_view attributes, std::string_view content = "") {
    return Concat("<VIEW_DECLARE name='v' ", attributes, ">", content, "</VIEW_DECLARE>");
}

std::string Bitmap(std::string_view name, std::string_view file, std::string_view more = "") {
    return Concat("<BITMAP_DECLARE name='", name, "' ", more, "><FILE src='", file, "'/></BITMAP_DECLARE>");
}

std::string BadValue(std::string_view attribute, std::string_view text) {
    return Concat("9017 Invalid value for attribute ", attribute, " of symbol v : ", text, ".");
}

TEST(Views, WithOnlyANameTake49Bits) {
    const std::string expected =
        Unspaced("10001000 100000110001 100000000001 100000000000 0 0 0 11111111 00000 1 00000000");
    EXPECT_EQ(BitsBehindHeader(Compile11(View(""))).substr(0, expected.size()), expected);
}

TEST(Views, PackTheirTransformIntoOneWidth) {
    const std::pair<const char*, const char*> cases[] = {
        {"x='5' y='-3'", "10000 0 00011 00 0101 1101"},
        {"rotate='0.5'", "01000 0 00001 0 001000"},
        {"rotate='-0.03125'", "01000 0 00000 0 00000"},
        {"scalex='50%'", "00100 0 00001 00 01 11111 01 00000"},
        // 0.3 is 5/16, which needs a bit more than the 2/8 that it is sized by.
        {"scalex='0.3'", "00100 0 00011 00 0101 11100 0001 00000"},
        {"x='a' class='C'", "10000 0 00000 10 100000000000 0"},
        {"centery='-1' skew='1' rotate='c' class='C'", "01011 0 00001 1 100000000010 0 01 00000 00 00 11"},
        {"x='-2147483648'", "10000 0 11111 00 10000000000000000000000000000000 00000000000000000000000000000000"},
    };
    for (const auto& [attributes, bits] : cases) {
        EXPECT_EQ(Compile11(kClasses + View(attributes)).Stream().views.at(0).transformBits, Unspaced(bits))
            << attributes;
    }
}

TEST(Views, FindAClassThatIsDeclaredAfterThem) {
    const auto view = Compile11(View("class='C' x='b' y='a' rotate='c' opacity='c' state='a' frame='b'") + kClasses)
                          .Stream()
                          .views.at(0);
    EXPECT_EQ(view.classId, 1025U);
    EXPECT_EQ(view.transformBits, Unspaced("11000 1 100000000001 100000000000 100000000010"));
    EXPECT_EQ(
        view.attributes,
        (Attributes{{"x", "m1"}, {"y", "m0"}, {"rotate", "m2"}, {"opacity", "m2"}, {"state", "m0"}, {"frame", "m1"}}));
}

TEST(Views, ListTheirMaterialsInDocumentOrder) {
    test::WriteFile(test::ScratchPath("p.bmp"), "BM");
    const std::string bitmaps = Bitmap("a", "p.bmp") + Bitmap("v", "p.bmp");
    const auto view =
        Compile11(bitmaps + View("opacity='128'", "<MATERIAL name='v'/><MATERIAL name='a'/>")).Stream().views.at(0);
    EXPECT_EQ(view.materials, (std::vector<std::uint32_t>{1025, 1024}));
    EXPECT_EQ(view.attributes.at("opacity"), "128");

    ExpectFaults({{"1.1",
                   bitmaps + View("", Repeat("<MATERIAL name='a'/>", 256)),
                   {"9021 Too many states defined in v. 255 maximum allowed."}}});
}

TEST(Views, ReportTheirFaults) {
    ExpectFaults({
        {"1.1", View("") + View(""), {"9014 Symbol already defined: 'v' in element : 'VIEW_DECLARE'."}},
        {"1.1", View("class='9x'"), {"900B Malformed symbol : '9x' (character 9) in node VIEW_DECLARE."}},
        {"1.1",
         View("state='1a' frame='while'"),
         {"901A Invalid name : '1a' (character '1') in attribute 'state' of symbol 'v'.",
          "901B Invalid use of reserved word : 'while' in attribute 'frame' of symbol 'v'."}},
        {"1.1",
         View("opacity='4294967296' x='1.5' y='2147483648'"),
         {BadValue("opacity", "4294967296"), BadValue("x", "1.5"), BadValue("y", "2147483648")}},
        {"1.1",
         View("skew='3000000000' rotate='200000000'"),
         {BadValue("skew", "3000000000"), BadValue("rotate", "200000000")}},
        {"1.1", View("x='200000000' rotate='1'"), {BadValue("rotate", "1")}},
        {"1.1",
         View("", "<MATERIAL name='m'/><MATERIAL/>"),
         {"9005 Undefined material m in v.", "9017 Invalid value for attribute name of symbol MATERIAL : (No name)."}},
        {"1.1",
         kClasses + View("class='C' x='gone' skew='OnCreate'"),
         {"9006 Undefined symbol OnCreate in class C.", "9006 Undefined symbol gone in class C."}},
        {"1.1",
         "<VIEW_DECLARE name='w' class='Lost'/>" + View("class='Gone'"),
         {"9018 Unknown symbol: 'Gone' in element: 'v'."}},
    });
}

TEST(Bitmaps, CarryTheirFilesUnalignedAndIntact) {
    std::string picture;
    for (int i = 0; i < 100; ++i) picture += static_cast<char>(i * 37);
    test::WriteFile(test::ScratchPath("p.GIF"), picture);

    const test::Compilation compilation = Compile11(Bitmap("b", "p.GIF", "trigger='7'"));
    // The length 855, the id, the type, the trigger, a width of 10, and the first file's size.
    const std::string head = Unspaced("10000111 101101010111 110000000000 1 0000010 00000111 01001 0 0001100100");
    EXPECT_EQ(BitsBehindHeader(compilation).substr(0, head.size()), head);
    EXPECT_EQ(compilation.Stream().bitmaps.at(0).files, Reports{picture});

    test::WriteFile(test::ScratchPath("a.gif"), "x");
    const auto two =
        Compile11("<BITMAP_DECLARE name='b'><FILE src='p.GIF'/><FILE src='a.gif'/></BITMAP_DECLARE>").Stream();
    EXPECT_EQ(two.bitmaps.at(0).files, (Reports{picture, "x"}));
    EXPECT_EQ(two.bitmaps.at(0).trigger, 255U);
}

TEST(Bitmaps, AreKnownByTheirContentInMarkup12) {
    for (const auto& [content, type] : {std::pair{"BM", 1U}, {"GIF89a", 2U}, {"\xFF\xD8\xFF", 3U}}) {
        test::WriteFile(test::ScratchPath("p.odd"), content);
        EXPECT_EQ(Compile12(Bitmap("b", "p.odd")).Stream().bitmaps.at(0).fileType, type);
    }
}

// A picture named by an https URL is compiled only from what came over https.
TEST(Bitmaps, NamedByHttpsFollowRedirectsOnlyToHttps) {
    std::atomic<int> plainRequests = 0;
    test::LoopbackServer plain;
    plain.Get("/p.gif", [&](auto&, auto& reply) {
        ++plainRequests;
        reply.set_content("GIF89a theirs", "image/gif");
    });
    plain.Start();
    const auto moved = [](int status, const std::string& to) {
        return test::RawTlsServer::Reply{
            Concat("HTTP/1.1 ", std::to_string(status), " Moved\r\nLocation: ", to, "\r\nContent-Length: 0\r\n\r\n")};
    };
    const test::RawTlsServer secure({
        {"/p.gif", {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nGIF89a"}},
        {"/to-http.gif", moved(302, plain.Url("/p.gif"))},
        {"/to-https-to-http.gif", moved(301, "/to-http.gif")},
        {"/to-https.gif", moved(307, "/p.gif")},
        {"/to-https-twice.gif", moved(301, "/to-https.gif")},
    });
    for (const char* path : {"/to-http.gif", "/to-https-to-http.gif"}) {
        const std::string url = secure.Url(path);
        ExpectFaults({{"1.1", Bitmap("b", url), {Concat("B003 Failed to retrieve file: '", url, "'.")}}});
    }
    EXPECT_EQ(plainRequests, 0);
    for (const char* path : {"/to-https.gif", "/to-https-twice.gif"}) {
        const test::Compilation compilation = Compile11(Bitmap("b", secure.Url(path)));
        ASSERT_TRUE(compilation.succeeded) << path;
        EXPECT_EQ(compilation.Stream().bitmaps.at(0).files, std::vector<std::string>{"GIF89a"}) << path;
    }
}

// Interim replies before the final one are passed over, and only its body is compiled; a switch of protocols that
// nothing asked for is a file that cannot be retrieved.
TEST(Bitmaps, NamedByAUrlPassOverInterimReplies) {
    const std::string gif = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nGIF89a";
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </p.css>; rel=preload; as=style\r\n\r\n";
    const test::RawTlsServer secure({
        {"/hinted.gif", {"HTTP/1.1 100 Continue\r\n\r\n" + hints + hints + gif}},
        {"/switching.gif", {hints + "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n" + gif}},
    });
    const test::Compilation compilation = Compile11(Bitmap("b", secure.Url("/hinted.gif")));
    ASSERT_TRUE(compilation.succeeded);
    EXPECT_EQ(compilation.Stream().bitmaps.at(0).files, std::vector<std::string>{"GIF89a"});
    const std::string url = secure.Url("/switching.gif");
    ExpectFaults({{"1.1", Bitmap("b", url), {Concat("B003 Failed to retrieve file: '", url, "'.")}}});
}

TEST(Bitmaps, ReportTheirFaults) {
    for (const char* name : {"p.odd", "p.gif", "p.bmp", "a.b/p"}) test::WriteFile(test::ScratchPath(name), "GIF89a");
    test::WriteFile(test::ScratchPath("short"), "GI");
    test::WriteFile(test::ScratchPath("empty.gif"), "");
    std::filesystem::resize_file(test::WriteFile(test::ScratchPath("huge.gif"), ""), 1 << 28);
    const auto unhandled = [](const char* file) { return Concat("9001 Unhandled file type '", file, "' in FILE."); };

    ExpectFaults({
        {"1.1", Bitmap("b", "p.odd"), {unhandled("p.odd")}},
        {"1.1", Bitmap("b", "a.b/p"), {unhandled("a.b/p")}},
        {"1.2", Bitmap("b", "short"), {unhandled("short")}},
        {"1.2", Bitmap("b", "gone.odd"), {"B003 Failed to retrieve file: 'gone.odd'.", unhandled("gone.odd")}},
        {"1.1", Bitmap("b", "empty.gif"), {"B003 Failed to retrieve file: 'empty.gif'."}},
        {"1.1", Bitmap("b", "huge.gif"), {"B004 Content too large : 268435456 (maximum allowed is 268435455)"}},
        {"1.1", Bitmap("v", "p.gif", "trigger='300'"), {BadValue("trigger", "300")}},
        {"1.2", Bitmap("v", "p.gif", "trigger=''"), {BadValue("trigger", "")}},
        {"1.1",
         Bitmap("b", "p.gif") + Bitmap("b", "p.gif"),
         {"9014 Symbol already defined: 'b' in element : 'BITMAP_DECLARE'."}},
        {"1.1",
         "<BITMAP_DECLARE name='b'><FILE src='p.gif'/><FILE src='p.bmp'/></BITMAP_DECLARE>",
         {"9004 Invalid file type: 'p.bmp' in 'FILE'."}},
        {"1.1",
         "<BITMAP_DECLARE name='b'><FILE src='p.gif'/><FILE src='p.gif'/></BITMAP_DECLARE>",
         {"80E8 Unexpected error 0xc0010008 : cannot insert object in TMap : key already exist"}},
    });
}

}  // namespace
}  // namespace markup
