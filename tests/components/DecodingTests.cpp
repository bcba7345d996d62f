#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/FileMapping.h>
#include <engine/VideoDecoder.h>
#include <support/EngineErrors.h>
#include <support/Files.h>
#include <support/FreshMemory.h>
#include <support/LoopbackServer.h>
#include <support/TlsServer.h>
#include <support/media/FileBytes.h>
#include <support/media/GifCodes.h>
#include <support/media/Media.h>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <span>
#include <tuple>
#include <utility>

namespace {

using namespace engine;
using namespace std::string_literals;
using test::BigEndian;
using test::EngineErrorOf;
using test::LittleEndian;
using test::PngChunk;
using test::ScratchPath;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The engine error of a picture that cannot be decoded.
constexpr std::int32_t kCannotDecode = 97;

const std::string kDamagedPicture = "The picture cannot be decoded: the file is damaged or ends early";
const std::string kTooLargePicture = "The picture cannot be decoded: it is too large";

// Red, green, blue and a transparent pixel.
const std::string kGif =
    "GIF89a\2\0\2\0\x81\0\0"
    "\xFF\0\0"
    "\0\xFF\0"
    "\0\0\xFF"
    "\0\0\0"
    "\x21\xF9\4\1\0\0\3\0"
    ",\0\0\0\0\2\0\2\0\0"
    "\2\3\x44\xA8\x15\0;"s;

// Two by two pixels, without the footer.
std::string Tga(char type, char bits, char descriptor, const std::string& data) {
    return "\0\0"s + type + std::string(9, '\0') + "\2\0\2\0"s + bits + descriptor + data;
}

const std::string kTgaRows[] = {
    "\0\0\xFF"
    "\0\xFF\0"s,
    "\xFF\0\0"
    "\xFF\xFF\xFF"s};

// Bottom row first, with the size field and the offset that a writer gives them. `tables` are the palette or the
// masks that follow the header.
std::string SizedBmp(int width, int height, int bits, int compression, const std::string& tables, int colors,
                     const std::string& pixels, std::uint32_t infoBytes = 40) {
    const std::uint32_t offset = 14 + infoBytes + tables.size();
    std::string info = LittleEndian(infoBytes) + LittleEndian(width) + LittleEndian(height) + LittleEndian(1, 2) +
                       LittleEndian(bits, 2) + LittleEndian(compression) + LittleEndian(pixels.size()) +
                       std::string(8, '\0') + LittleEndian(colors) + LittleEndian(0);
    info.resize(infoBytes, '\0');
    return "BM" + LittleEndian(offset + pixels.size()) + LittleEndian(0) + LittleEndian(offset) + info + tables +
           pixels;
}

// Eight by six pixels.
std::string Bmp(int bits, int compression, const std::string& palette, const std::string& pixels) {
    return SizedBmp(8, 6, bits, compression, palette, static_cast<int>(palette.size() / 4), pixels);
}

// Row y of the eight-by-six pictures below is red in its first y + 1 pixels and blue after them.
std::vector<std::uint32_t> Staircase() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) pixels.push_back(x <= y ? kRed : kBlue);
    }
    return pixels;
}

const std::string kBmpPalette = "\xFF\0\0\0\0\0\xFF\0"s;  // blue, red

std::string StaircaseBmp(int bits) {
    std::string pixels;
    for (int y = 5; y >= 0; --y) {
        for (int x = 0; x < 8; ++x) {
            if (bits == 4 && x % 2 == 1) continue;
            pixels += bits == 24  ? (x <= y ? "\0\0\xFF"s : "\xFF\0\0"s)
                      : bits == 4 ? std::string(1, static_cast<char>((x <= y) << 4 | (x + 1 <= y)))
                                  : (x <= y ? "\1"s : "\0"s);
        }
    }
    return bits == 24 ? Bmp(24, 0, "", pixels) : Bmp(bits, 0, kBmpPalette, pixels);
}

// Thirty-two bits a pixel with the masks after the 64-byte header, where a reader looks for them.
std::string BitFieldsBmp() {
    std::string pixels;
    for (int y = 5; y >= 0; --y) {
        for (int x = 0; x < 8; ++x) pixels += x <= y ? "\0\0\xFF\0"s : "\xFF\0\0\0"s;
    }
    const std::string masks = LittleEndian(0xFF0000) + LittleEndian(0xFF00) + LittleEndian(0xFF);
    return SizedBmp(8, 6, 32, 3, masks, 0, pixels, 64);
}

// Runs of red and blue for each row, then the end of the picture.
std::string StaircaseRle8() {
    std::string codes;
    for (int y = 5; y >= 0; --y) codes += static_cast<char>(y + 1) + "\1"s + static_cast<char>(7 - y) + "\0\0\0"s;
    return Bmp(8, 1, kBmpPalette, codes + "\0\1"s);
}

// The same, top row first, as a negative height says.
std::string TopDownBmp() {
    std::string pixels;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) pixels += x <= y ? "\0\0\xFF"s : "\xFF\0\0"s;
    }
    return Bmp(24, 0, "", pixels).replace(22, 4, LittleEndian(static_cast<std::uint32_t>(-6)));
}

// Two pixels a byte: runs of index 1 (red) and index 0 (blue).
std::string StaircaseRle4() {
    std::string codes;
    for (int y = 5; y >= 0; --y) codes += static_cast<char>(y + 1) + "\x11"s + static_cast<char>(7 - y) + "\0\0\0"s;
    return Bmp(4, 2, kBmpPalette, codes + "\0\1"s);
}

// Two by two, colour-mapped, with an identification field and a palette of red and blue.
const std::string kMappedTga =
    "\3\1\1\0\0\2\0\x18"s + std::string(4, '\0') + "\2\0\2\0\x08\x20"s + "abc" + "\0\0\xFF\xFF\0\0"s + "\0\1\1\0"s;

// 64 x 2, of one red packet and one raw packet of 64 blue pixels, then the second row as one blue packet.
std::string PackedTga() {
    std::string raw;
    for (int i = 0; i < 63; ++i) raw += "\xFF\0\0"s;
    return "\0\0\x0A"s + std::string(9, '\0') + "\x40\0\2\0\x18\x20"s + "\x80\0\0\xFF"s + "\x3E"s + raw +
           "\xBF\xFF\0\0"s;
}

cBitmap ReadPicture(const std::string& path) {
    cBitmap picture;
    cFileMapping file(path);
    WBitmapReader(path.substr(path.rfind('.') + 1))->Read(file, picture, 0);
    return picture;
}

cBitmap FirstFrame(const std::string& path, std::stop_token stop = {}) {
    const WVideoDecoder decoder(path, 0, 0, std::move(stop));
    cBitmap frame(decoder->Width(), decoder->Height(), false);
    decoder->Start();
    decoder->Decode(frame);
    decoder->Stop();
    return frame;
}

std::vector<std::uint32_t> PixelsOf(const IBitmap& bitmap) {
    return {bitmap.Pixels().begin(), bitmap.Pixels().end()};
}

class Decoding : public testing::Test {
protected:
    cEngineSession m_engine;
};

TEST_F(Decoding, ExactFormatsKeepEveryPixel) {
    const std::vector<std::uint32_t> translucent = {kRed, kGreen, kBlue, 0x80102030};
    const std::vector<std::uint32_t> opaque = {kRed, kGreen, kBlue, kWhite};
    const auto file = [](const char* name, const std::string& bytes) {
        return test::WriteFile(ScratchPath(name), bytes);
    };
    const std::pair<std::string, std::vector<std::uint32_t>> cases[] = {
        {test::WritePicture(ScratchPath("a.PNG"), 2, 2, translucent), translucent},
        {test::WritePicture(ScratchPath("a.bmp"), 2, 2, opaque), opaque},
        {file("top-down.Tga", Tga(2, 24, 0x20, kTgaRows[0] + kTgaRows[1])), opaque},
        {file("bottom-up.tga", Tga(2, 24, 0, kTgaRows[1] + kTgaRows[0])), opaque},
        {file("packed.tga", Tga(10, 32, 0x28,
                                "\x82\0\0\xFF\xFF"
                                "\0\x30\x20\x10\x80"s)),
         {kRed, kRed, kRed, 0x80102030}},
        {file("palette.tga", "\0\1\1\0\0\2\0\x18\0\0\0\0\2\0\2\0\x08\x20"s + kTgaRows[0] + "\0\1\1\0"s),
         {kRed, kGreen, kGreen, kRed}},
        {file("grey.tga", Tga(3, 8, 0x20, "\0\x10\x80\xFF"s)), {0xFF000000, 0xFF101010, 0xFF808080, kWhite}},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        const cBitmap picture = ReadPicture(path);
        EXPECT_EQ(picture.Width(), 2U) << path;
        EXPECT_EQ(PixelsOf(picture), expected) << path;
    }
    EXPECT_THAT(PixelsOf(ReadPicture(file("a.gif", kGif))), ElementsAre(kRed, kGreen, kBlue, testing::Lt(0x01000000U)));
}

TEST_F(Decoding, JpegUnderBothExtensions) {
    std::vector<std::uint32_t> pixels(32 * 48, kBlue);
    std::fill_n(pixels.begin(), 32 * 16, kRed);
    for (const char* name : {"a.jpg", "a.jpeg"}) {
        const cBitmap picture = ReadPicture(test::WritePicture(ScratchPath(name), 32, 48, pixels));
        ASSERT_EQ(picture.Height(), 48U);
        EXPECT_PRED2(test::LooksLike, picture.Pixels().front(), kRed);
        EXPECT_PRED2(test::LooksLike, picture.Pixels().back(), kBlue);
    }
}

TEST_F(Decoding, AReaderSeesOnlyItsOwnFormatAndLeavesThePictureOnFailure) {
    EXPECT_FALSE(WBitmapReader("xyz"));
    cBitmap picture(3, 1, true);
    cMemoryProvider gif(platform::AsBytes(kGif));
    EXPECT_THAT(EngineErrorOf([&] { WBitmapReader("png")->Read(gif, picture, 0); }).text,
                HasSubstr("cannot be decoded"));
    EXPECT_THAT(PixelsOf(picture), ElementsAre(0, 0, 0));
}

// Also with sound, whose encoder starts early, so that the muxer has the video start a little after the sound.
TEST_F(Decoding, ClipsGiveTheirFirstFrame) {
    for (const std::string extension : {"mpg", "mov", "wmv", "rm"}) {
        for (const auto& [frames, sound] : {std::pair{std::vector{kRed, kBlue, kBlue, kBlue}, false},
                                            {std::vector{kRed}, false},
                                            {std::vector{kRed, kBlue, kBlue}, true}}) {
            if (sound && extension == "rm") continue;
            SCOPED_TRACE(extension + " of " + std::to_string(frames.size()) + (sound ? " with sound" : ""));
            const cBitmap frame = FirstFrame(test::WriteClip(ScratchPath("a." + extension), 48, 32, frames, sound));
            ASSERT_EQ(frame.Width(), 48U);
            ASSERT_EQ(frame.Height(), 32U);
            EXPECT_PRED2(test::LooksLike, frame.Pixels().front(), kRed);
            EXPECT_PRED2(test::LooksLike, frame.Pixels().back(), kRed);
        }
    }
}

TEST_F(Decoding, APictureIsAClipOfOneFrame) {
    const std::string path = test::WritePicture(ScratchPath("a.png"), 2, 1, {kRed, kBlue});
    EXPECT_EQ(WVideoDecoder(path).ObjectID(), (ObjectId{33, 1}));
    EXPECT_EQ(WVideoDecoder(path).AudioVideoDecoder(), nullptr);
    EXPECT_THAT(PixelsOf(FirstFrame("file://" + path)), ElementsAre(kRed, kBlue));
    EXPECT_EQ(EngineErrorOf([] { FirstFrame("a.xyz"); }).id, 96);
    EXPECT_EQ(EngineErrorOf([] { FirstFrame("missing.png"); }).id, 17);
    EXPECT_EQ(EngineErrorOf([] { FirstFrame("missing.mpg"); }).id, 17);
}

TEST_F(Decoding, PicturesAndClipsComeFromUrls) {
    test::WritePicture(ScratchPath("a.png"), 1, 1, {kGreen});
    test::WriteClip(ScratchPath("a.mpg"), 32, 32, {kGreen, kBlue});
    test::LoopbackServer server;
    server.set_mount_point("/", ScratchPath());
    server.Start();
    for (const std::string extension : {"png", "mpg"}) {
        EXPECT_PRED2(test::LooksLike, FirstFrame(server.Url("/a." + extension)).Pixels()[0], kGreen);
        EXPECT_EQ(EngineErrorOf([&] { FirstFrame(server.Url("/missing." + extension)); }).id, 18);
    }
}

TEST_F(Decoding, NothingComesFromAServerWithAnUnknownCertificate) {
    test::WritePicture(ScratchPath("a.png"), 1, 1, {kGreen});
    test::WriteClip(ScratchPath("a.mpg"), 32, 32, {kGreen, kBlue});
    const test::TlsServer impostor(ScratchPath());
    test::LoopbackServer server;
    server.Get("/(.*)", [&](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(impostor.Url("127.0.0.1") + request.matches[1].str());
    });
    server.Start();
    for (const std::string name : {"a.png", "a.mpg"}) {
        for (const std::string& url : {impostor.Url("127.0.0.1") + name, server.Url('/' + name)}) {
            EXPECT_EQ(EngineErrorOf([&] { FirstFrame(url); }).id, 18) << url;
        }
    }
    impostor.Trust();
    EXPECT_EQ(FirstFrame(server.Url("/a.png")).Pixels()[0], kGreen);
}

TEST_F(Decoding, AStopRequestEndsTheWaitForAServer) {
    for (const std::string name : {"/slow.png", "/slow.mpg"}) {
        std::stop_source stop;
        std::promise<void> gaveUp;
        test::LoopbackServer server;
        server.Get(name, [&](const httplib::Request&, httplib::Response& response) {
            stop.request_stop();
            gaveUp.get_future().wait();
            response.status = 500;
        });
        server.Start();
        EXPECT_EQ(EngineErrorOf([&] { FirstFrame(server.Url(name), stop.get_token()); }).id, 18);
        gaveUp.set_value();
    }
}

TEST_F(Decoding, ASceneReachesNoOtherFileThroughFFmpeg) {
    const std::string clip = test::WriteClip(ScratchPath("secret.mpg"), 32, 32, {kRed, kRed});
    ASSERT_EQ(mkfifo(ScratchPath("pipe.mpg").c_str(), 0600), 0);
    for (const std::string& source : {
             test::WriteFile(ScratchPath("list.mpg"), "ffconcat version 1.0\nfile secret.mpg\n"),
             test::WriteFile(ScratchPath("list.asx"), "<ASX><ENTRY><REF HREF=\"secret.mpg\"/></ENTRY></ASX>"),
             ScratchPath("pipe.mpg"),
             "concat:/" + clip,
             "cache:/" + clip,
         }) {
        EXPECT_NE(EngineErrorOf([&] { FirstFrame(source); }).id, test::EngineError::kNone) << source;
    }
}

// Had a socket been opened, the decoder would wait on it for its whole time limit.
TEST_F(Decoding, ASceneOpensNoBareSocket) {
    for (const std::string source : {"tcp://127.0.0.1:45871?listen=1&a.mpg", "udp://127.0.0.1:45871/a.mpg",
                                     "tls://127.0.0.1:45871/a.mpg", "rtsp://127.0.0.1:45871/a\r\nHeader: a.mpg"}) {
        EXPECT_THAT(EngineErrorOf([&] { FirstFrame(source); }).text, HasSubstr("kind of address")) << source;
    }
}

// Each scan is a pass over the whole picture, and takes only a few bytes to ask for.
TEST_F(Decoding, AJpegOfEndlessScansIsRefused) {
    const auto progressive = [](int scans) {
        std::string file = "\xFF\xD8\xFF\xDB\0\x43\0"s + std::string(64, '\1') +  // quantisation table
                           "\xFF\xC2\0\x0B\x08\0\x10\0\x10\1\1\x11\0"s +          // 16 x 16, grey
                           "\xFF\xC4\0\x14\0\1"s + std::string(16, '\0') +        // one Huffman code
                           "\xFF\xFE\0\4\xFF\xD9"s;                               // an end marker as a comment
        for (int i = 0; i < scans; ++i) file += "\xFF\xDA\0\x08\1\1\0\0\0\0\x0F"s;
        return test::WriteFile(ScratchPath("a.jpg"), file + "\xFF\xD9");
    };
    EXPECT_EQ(ReadPicture(progressive(20)).Width(), 16U);
    EXPECT_NE(EngineErrorOf([&] { ReadPicture(progressive(1000)); }).id, test::EngineError::kNone);
}

// Bits from the most significant down, the last byte filled with ones.
class cBitWriter {
public:
    void Write(std::uint32_t value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) Put(value >> bit & 1);
    }
    // A JPEG scan follows each 0xFF with a 0, so that it is not taken for a marker.
    std::string Scan() {
        while (m_filled != 0) Put(1);
        std::string scan;
        for (const char byte : m_bytes) scan += byte == '\xFF' ? "\xFF\0"s : std::string(1, byte);
        return scan;
    }

private:
    void Put(std::uint32_t bit) {
        if (m_filled == 0) m_bytes += '\0';
        m_bytes.back() = static_cast<char>(m_bytes.back() | bit << (7 - m_filled));
        m_filled = (m_filled + 1) % 8;
    }
    std::string m_bytes;
    int m_filled = 0;
};

// A baseline JPEG, 8 pixels high, of one flat 8 x 8 block per level and component. With every quantiser 1, a block
// whose DC coefficient is 8 x (level - 128) and whose other coefficients are 0 has the level in every pixel. The DC
// table codes each category as its number in four bits, and the AC table has only the end of the block, as a 0.
std::string FlatJpeg(const std::vector<std::vector<int>>& levels) {
    const auto components = static_cast<char>(levels.size());
    const auto blocks = static_cast<int>(levels[0].size());
    std::string file = "\xFF\xD8\xFF\xDB\0\x43\0"s + std::string(64, '\1');
    file += "\xFF\xC0\0"s + static_cast<char>(8 + 3 * components) + "\x08\0\x08"s + static_cast<char>(blocks >> 5) +
            static_cast<char>(8 * blocks) + components;
    for (char id = 1; id <= components; ++id) file += id + "\x11\0"s;
    file += "\xFF\xC4\0\x1F\0\0\0\0\x0C"s + std::string(12, '\0');
    for (char category = 0; category < 12; ++category) file += category;
    file += "\xFF\xC4\0\x14\x10\1"s + std::string(16, '\0');
    file += "\xFF\xDA\0"s + static_cast<char>(6 + 2 * components) + components;
    for (char id = 1; id <= components; ++id) file += id + "\0"s;
    file += "\0\x3F\0"s;
    cBitWriter scan;
    std::vector<int> previous(levels.size(), 0);
    for (int block = 0; block < blocks; ++block) {
        for (std::size_t component = 0; component < levels.size(); ++component) {
            const int dc = 8 * (levels[component][block] - 128);
            const int difference = dc - std::exchange(previous[component], dc);
            const int category = std::bit_width(static_cast<unsigned>(std::abs(difference)));
            scan.Write(category, 4);
            scan.Write(difference >= 0 ? difference : difference + (1 << category) - 1, category);
            scan.Write(0, 1);
        }
    }
    return file + scan.Scan() + "\xFF\xD9"s;
}

// Where the scan's coded data begin: behind the last scan header.
std::size_t ScanDataAt(const std::string& jpeg) {
    const std::size_t header = jpeg.rfind("\xFF\xDA");
    return header + 2 +
           (static_cast<std::uint8_t>(jpeg[header + 2]) << 8 | static_cast<std::uint8_t>(jpeg[header + 3]));
}

cBitmap ReadBytes(const std::string& extension, const std::string& bytes) {
    return ReadPicture(test::WriteFile(ScratchPath("fixture." + extension), bytes));
}

// Any warning of the JPEG library is damage: it would make up what it could not decode.
TEST_F(Decoding, AJpegThatTheLibraryWarnsAboutIsRefused) {
    const std::string grey = FlatJpeg({{0x90, 0x70}});
    std::vector<std::uint32_t> halves(16 * 8, 0xFF909090);
    for (std::size_t at = 8; at < halves.size(); at += 16) std::fill_n(halves.begin() + at, 8, 0xFF707070);
    const cBitmap whole = ReadBytes("jpg", grey);
    EXPECT_EQ(whole.Width(), 16U);
    EXPECT_EQ(PixelsOf(whole), halves);
    // Four components are inks, which scale by the black: 144 x 128 / 255, 112 x 128 / 255, 255 x 128 / 255.
    EXPECT_THAT(PixelsOf(ReadBytes("jpeg", FlatJpeg({{0x90}, {0x70}, {0xFF}, {0x80}}))), testing::Each(0xFF483880));
    // A JFIF version that the library does not know says nothing about the data.
    for (const char major : {'\1', '\2'}) {
        const std::string jfif = "\xFF\xE0\0\x10JFIF\0"s + major + "\x01\0\0\1\0\1\0\0"s;
        EXPECT_EQ(PixelsOf(ReadBytes("jpg", std::string(grey).insert(2, jfif))), halves) << "JFIF " << int{major};
    }

    const std::size_t data = ScanDataAt(grey);
    std::vector<std::string> damaged = {
        grey.substr(0, grey.size() - 2),                              // no end marker
        std::string(grey).insert(grey.find("\xFF\xC0"), "\x12\x34"),  // bytes between segments
        grey.substr(0, data) + "\xFF\0\xFF\0\xFF\0\xFF\xD9"s,         // no such code
    };
    for (std::size_t size = data; size < grey.size() - 2; ++size) damaged.push_back(grey.substr(0, size) + "\xFF\xD9");
    // The review's picture: red above blue, its scan cut at 30 %.
    std::vector<std::uint32_t> pixels(32 * 48, kBlue);
    std::fill_n(pixels.begin(), 32 * 16, kRed);
    const std::string written = test::ReadFile(test::WritePicture(ScratchPath("a.jpg"), 32, 48, pixels));
    const std::size_t scan = ScanDataAt(written);
    damaged.push_back(written.substr(0, scan + (written.size() - 2 - scan) * 3 / 10) + "\xFF\xD9");
    for (const std::string& bytes : damaged) {
        const test::EngineError error = EngineErrorOf([&] { ReadBytes("jpg", bytes); });
        EXPECT_EQ(error.id, kCannotDecode) << bytes.size() << " bytes";
        EXPECT_THAT(error.text, HasSubstr("damaged")) << bytes.size() << " bytes";
    }
}

// Each cut of the written picture's scan, with its end marker put back, is refused or decodes whole.
TEST_F(Decoding, EveryCutOfAJpegScanIsRefused) {
    std::vector<std::uint32_t> noise(24 * 16);
    std::mt19937 random(3);
    for (std::uint32_t& pixel : noise) pixel = random() | 0xFF000000;
    const std::string whole = test::ReadFile(test::WritePicture(ScratchPath("noise.jpg"), 24, 16, noise));
    const auto pixels = PixelsOf(ReadBytes("jpg", whole));
    for (std::size_t size = ScanDataAt(whole); size < whole.size() - 2; ++size) {
        cBitmap cut;
        if (EngineErrorOf([&] { cut = ReadBytes("jpg", whole.substr(0, size) + "\xFF\xD9"); }).id ==
            test::EngineError::kNone) {
            EXPECT_EQ(PixelsOf(cut), pixels) << "cut to " << size;
        }
    }
}

// The indexes as codes, with a clear code often enough that each keeps `codeSize` + 1 bits, and the end code.
std::string GifData(const std::vector<int>& indexes, int codeSize) {
    const int clear = 1 << codeSize;
    std::vector<int> codes = {clear};
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i != 0 && i % (clear - 2) == 0) codes.push_back(clear);
        codes.push_back(indexes[i]);
    }
    codes.push_back(clear + 1);
    return test::GifCodes(codes, codeSize);
}

// Red, green, blue and white.
const std::string kGifTable = "\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF"s;

std::string GifScreen(int width, int height, int background, bool table = true) {
    return "GIF89a" + LittleEndian(width, 2) + LittleEndian(height, 2) + (table ? "\x81"s : "\0"s) +
           static_cast<char>(background) + '\0' + (table ? kGifTable : "");
}

std::string GifTransparent(int index) {
    return "\x21\xF9\4\1\0\0"s + static_cast<char>(index) + '\0';
}

struct tGifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<int> indexes;
    char flags = 0;  // 0x40 interlaced, 0x80 | bits - 1 a table of its own
    std::string table;
    int codeSize = 2;
};

std::string GifImage(const tGifFrame& frame, const std::string& data) {
    return ',' + LittleEndian(frame.left, 2) + LittleEndian(frame.top, 2) + LittleEndian(frame.width, 2) +
           LittleEndian(frame.height, 2) + frame.flags + frame.table + data;
}

std::string GifImage(const tGifFrame& frame) {
    return GifImage(frame, static_cast<char>(frame.codeSize) + GifData(frame.indexes, frame.codeSize));
}

// The first frame lands on its screen; what it leaves takes the background, or is transparent.
TEST_F(Decoding, AGifGivesItsFirstFrameOnItsScreen) {
    constexpr std::uint32_t kClearGreen = 0x0000FF00;
    const std::pair<std::string, std::vector<std::uint32_t>> cases[] = {
        {GifScreen(3, 2, 0) + GifImage({0, 0, 3, 2, {0, 1, 2, 3, 2, 1}}) + ';',
         {kRed, kGreen, kBlue, kWhite, kBlue, kGreen}},
        {GifScreen(3, 2, 2) + GifImage({1, 1, 2, 1, {0, 1}}) + ';', {kBlue, kBlue, kBlue, kBlue, kRed, kGreen}},
        {GifScreen(3, 2, 2) + GifTransparent(1) + GifImage({1, 1, 2, 1, {0, 1}}) + ';',
         {kClearGreen, kClearGreen, kClearGreen, kClearGreen, kRed, kClearGreen}},
        {GifScreen(3, 2, 0) + GifImage({2, 1, 2, 2, {1, 2, 3, 0}}) + ';', {kRed, kRed, kRed, kRed, kRed, kGreen}},
        {GifScreen(0, 0, 0) + GifImage({1, 1, 2, 1, {1, 2}}) + ';', {kRed, kRed, kRed, kRed, kGreen, kBlue}},
        {GifScreen(1, 5, 0) + GifImage({0, 0, 1, 5, {0, 1, 2, 3, 3}, 0x40}) + ';',
         {kRed, kWhite, kBlue, kWhite, kGreen}},
        {GifScreen(2, 1, 0) + GifImage({0, 0, 2, 1, {0, 1}, '\x80', "\xFF\xFF\xFF\0\0\xFF"s, 2}) + ';',
         {kWhite, kBlue}},
        {GifScreen(2, 1, 0, false) + GifImage({1, 0, 1, 1, {1}, '\x80', "\xFF\xFF\xFF\0\0\xFF"s, 2}) + ';', {0, kBlue}},
        {GifScreen(2, 1, 0) + GifImage({0, 0, 0, 1, {}}) + ';', {kRed, kRed}},
        // The second frame is not read.
        {GifScreen(2, 1, 0) + GifImage({0, 0, 2, 1, {3, 2}}) + GifImage({0, 0, 2, 1, {0, 0}}) + ';', {kWhite, kBlue}},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(PixelsOf(ReadBytes("gif", bytes)), expected);
}

// Image data that stop early would be made up, and so would a colour past the table.
TEST_F(Decoding, AGifWhoseDataDoNotGiveEveryPixelIsRefused) {
    std::vector<int> tenBySix(60);
    for (std::size_t i = 0; i < tenBySix.size(); ++i) tenBySix[i] = static_cast<int>(i % 4);
    const tGifFrame frame = {0, 0, 10, 6, tenBySix};
    const std::string screen = GifScreen(10, 6, 0);
    const std::string whole = screen + GifTransparent(3) + GifImage(frame) + ';';
    const auto pixels = PixelsOf(ReadBytes("gif", whole));
    ASSERT_EQ(pixels.size(), 60U);
    tGifFrame past = frame;
    past.indexes[59] = 5;
    past.codeSize = 3;
    std::vector<std::string> damaged = {
        screen + GifImage(frame, "\2" + GifData({tenBySix.begin(), tenBySix.begin() + 10}, 2)) + ';',
        screen + GifImage(frame, "\2\0"s) + ';',
        screen + GifImage(frame, "\x0C" + GifData(tenBySix, 2)) + ';',
        screen + GifImage(frame, "\1" + GifData(tenBySix, 2)) + ';',
        screen + GifImage(past) + ';',
        GifScreen(10, 6, 0, false) + GifImage(frame) + ';',
        screen + ';',
    };
    for (const std::string& bytes : damaged) {
        const test::EngineError error = EngineErrorOf([&] { ReadBytes("gif", bytes); });
        EXPECT_EQ(error.id, kCannotDecode) << bytes.size() << " bytes";
        EXPECT_THAT(error.text, HasSubstr("damaged")) << bytes.size() << " bytes";
    }
    // Cut anywhere, the file is refused, or whole once the first frame is.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        cBitmap cut;
        if (EngineErrorOf([&] { cut = ReadBytes("gif", whole.substr(0, size)); }).id != test::EngineError::kNone) {
            continue;
        }
        EXPECT_GE(size, whole.size() - 1) << "cut to " << size;
        EXPECT_EQ(PixelsOf(cut), pixels);
    }
}

// giflib would make up the string of a code that is not in the table yet. The one code that the table is about to get
// is legal, also at the table's last entry, and so is every code once the table is full.
TEST_F(Decoding, AGifCodeMustBeInItsTable) {
    // Two-bit indexes: the clear code is 4, the end code 5, and the first entry that the table gets is 6.
    const auto row = [](int width, const std::vector<int>& codes) {
        return GifScreen(width, 1, 0) + GifImage({0, 0, width, 1, {}}, "\2" + test::GifCodes(codes, 2)) + ';';
    };
    const std::uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
    const auto pixelsOf = [&](const std::vector<int>& indexes) {
        std::vector<std::uint32_t> pixels;
        for (const int index : indexes) pixels.push_back(colours[index]);
        return pixels;
    };
    // Enough indexes to take the table to `next`, in codes of up to twelve bits.
    const auto filling = [](int next) {
        std::vector<int> codes = {4};
        for (int i = 0; i < next - 5; ++i) codes.push_back(i % 4);
        return codes;
    };
    const auto plus = [](std::vector<int> codes, const std::vector<int>& more) {
        codes.insert(codes.end(), more.begin(), more.end());
        return codes;
    };
    const std::vector<int> full = filling(4095);  // its last index is 4089 % 4, green
    const std::vector<int> fullIndexes = plus({full.begin() + 1, full.end()}, {1, 1, 1, 1, 0, 1});
    const std::pair<std::string, std::vector<int>> whole[] = {
        {row(6, {4, 1, 6, 7, 5}), {1, 1, 1, 1, 1, 1}},
        {row(5, {4, 0, 2, 6, 8, 5}), {0, 2, 0, 2, 0}},  // 8 is the first code of four bits
        {row(3, {1, 6, 5}), {1, 1, 1}},                 // no clear code first
        {row(6, {4, 0, 6, 4, 3, 6, 5}), {0, 0, 0, 3, 3, 3}},
        {row(2, {4, 1, 1, 7, 5}), {1, 1}},  // codes past the last pixel are not read
        {GifScreen(2, 1, 0) + GifImage({0, 0, 2, 1, {}}, "\2" + test::GifCodes({4, 1, 1, 5}, 2)) +
             GifImage({0, 0, 2, 1, {}}, "\2" + test::GifCodes({4, 7, 5}, 2)) + ';',
         {1, 1}},  // nor are a later frame's
        {GifScreen(64, 64, 0) + GifImage({0, 0, 64, 64, {}}, "\2" + test::GifCodes(plus(full, {4095, 4095, 6, 5}), 2)) +
             ';',
         fullIndexes},
        // A clear code that comes only some time after the table is full starts it again from three bits.
        {row(4095, plus(full, {4095, 4, 1, 6, 5})), plus({full.begin() + 1, full.end()}, {1, 1, 1, 1, 1})},
    };
    for (const auto& [bytes, indexes] : whole) {
        EXPECT_EQ(PixelsOf(ReadBytes("gif", bytes)), pixelsOf(indexes)) << indexes.size() << " pixels";
    }
    const std::string damaged[] = {
        row(3, {4, 1, 7, 5}),        // 7 when the next is 6
        row(4, {4, 0, 1, 2, 9, 5}),  // 9 when the next is 8
        row(2, {4, 6, 5}),           // an entry before any
        row(4, {4, 0, 6, 4, 6, 5}),  // an entry right after a clear code
        row(4096, plus(filling(4094), {4095, 5})),
    };
    for (const std::string& bytes : damaged) {
        EXPECT_THAT(EngineErrorOf([&] { ReadBytes("gif", bytes); }).text, HasSubstr("damaged")) << bytes.size();
    }
}

// A frame is decoded whole wherever it lies, so its own size is held to the limit before any of it is decoded, as its
// screen's is.
TEST_F(Decoding, AGifFrameFarLargerThanItsScreenIsRefused) {
    for (const auto& [width, height] : {std::pair{65535, 65535}, std::pair{8193, 4096}}) {
        const std::string bytes = GifScreen(1, 1, 0) + GifImage({0, 0, width, height, {0, 0, 0, 0}}) + ';';
        EXPECT_THAT(EngineErrorOf([&] { ReadBytes("gif", bytes); }).text, HasSubstr("too large")) << width;
    }
}

TEST_F(Decoding, DamagedFilesRaiseErrors) {
    std::mt19937 random(1);
    std::vector<std::uint32_t> noise(64 * 64);
    for (std::uint32_t& pixel : noise) pixel = random() | 0xFF000000;
    const auto expectError = [](const std::string& extension, const std::string& bytes) {
        const std::string path = test::WriteFile(ScratchPath("damaged." + extension), bytes);
        EXPECT_NE(EngineErrorOf([&] { FirstFrame(path); }).id, test::EngineError::kNone)
            << extension << " of " << bytes.size() << " bytes";
    };

    std::map<std::string, std::string> whole = {{"gif", kGif}, {"tga", Tga(2, 24, 0, kTgaRows[0] + kTgaRows[1])}};
    for (const std::string extension : {"png", "jpg", "bmp"}) {
        whole[extension] = test::ReadFile(test::WritePicture(ScratchPath("a." + extension), 64, 64, noise));
    }
    for (const auto& [extension, bytes] : whole) {
        for (const std::size_t tenths : {0, 1, 5, 9}) {
            expectError(extension, bytes.substr(0, bytes.size() * tenths / 10));
        }
    }
    for (const std::string extension : {"mpg", "mov", "wmv", "rm"}) {
        const std::string clip = test::ReadFile(test::WriteClip(ScratchPath("a." + extension), 64, 64, {kRed, kBlue}));
        for (const std::size_t size : {0, 10, 60}) expectError(extension, clip.substr(0, size));
    }
    for (const char* extension :
         {"png", "jpg", "jpeg", "gif", "tga", "bmp", "mov", "qt", "rm", "wmv", "asf", "asx", "mpg", "mpeg"}) {
        std::string bytes(5000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        expectError(extension, bytes);
    }
}

// Two by two, of 16-bit pixels: grey and alpha, or indexes into a map. The pixels `a` and `b` above two of `c`, stored
// as a packed file would store them too: `a` and `b` as they are, then `c` repeated.
std::string SixteenBitTga(char type, const std::string& map, int firstColor, char mapBits, char descriptor,
                          const std::string& a, const std::string& b, const std::string& c) {
    const bool packed = type & 8;
    const std::string top = packed ? "\x01"s + a + b : a + b;
    const std::string bottom = packed ? "\x81"s + c : c + c;
    const int entries = static_cast<int>(map.size()) / std::max(1, (mapBits + 1) / 8);
    return "\0"s + (map.empty() ? '\0' : '\1') + type + LittleEndian(firstColor, 2) + LittleEndian(entries, 2) +
           mapBits + std::string(4, '\0') + "\2\0\2\0\x10"s + descriptor + map +
           (descriptor & 0x20 ? top + bottom : bottom + top);
}

// Grey with alpha, as a grey picture of 16 bits holds it, and indexes of 16 bits, which name the entries of the map
// from its first on. Raw and packed, from either origin.
TEST_F(Decoding, SixteenBitGreyAndMappedTgaAreReadAsSuch) {
    const std::string rgb = "\0\0\xFF"s + "\0\xFF\0"s + "\xFF\0\0"s;     // red, green, blue
    const std::string fiveBits = "\xFF\x7F"s + "\x10\x42"s + "\x1F\0"s;  // white, a grey between, blue
    struct Shape {
        std::string name;
        char type;
        std::string map;
        int firstColor;
        char mapBits;
        std::string a, b, c;
        std::vector<std::uint32_t> pixels;
    };
    const Shape shapes[] = {
        {"grey and alpha",
         3,
         "",
         0,
         0,
         "\0\xFF"s,
         "\xFF\x80"s,
         "\x40\0"s,
         {0xFF000000, 0x80FFFFFF, 0x00404040, 0x00404040}},
        {"indexes", 1, rgb, 0x100, 24, "\0\1"s, "\2\1"s, "\1\1"s, {kRed, kBlue, kGreen, kGreen}},
        {"indexes of five-bit colours",
         1,
         fiveBits,
         0,
         16,
         "\0\0"s,
         "\1\0"s,
         "\2\0"s,
         {kWhite, 0xFF848484, kBlue, kBlue}},
    };
    for (const Shape& shape : shapes) {
        for (const char type : {shape.type, static_cast<char>(shape.type | 8)}) {
            for (const char descriptor : {'\x20', '\0'}) {
                const std::string file = SixteenBitTga(type, shape.map, shape.firstColor, shape.mapBits, descriptor,
                                                       shape.a, shape.b, shape.c);
                EXPECT_EQ(PixelsOf(ReadBytes("tga", file)), shape.pixels)
                    << shape.name << ", type " << int{type} << ", descriptor " << int{descriptor};
            }
        }
    }
    const std::string damaged[] = {
        SixteenBitTga(1, rgb, 0x100, 24, 0x20, "\0\1"s, "\3\1"s, "\1\1"s),    // past the map
        SixteenBitTga(9, rgb, 0x100, 24, 0x20, "\0\1"s, "\xFF\0"s, "\1\1"s),  // before it
        SixteenBitTga(1, "", 0, 0, 0x20, "\0\0"s, "\0\0"s, "\0\0"s),          // no map at all
        SixteenBitTga(1, rgb, 0, 20, 0x20, "\0\0"s, "\0\0"s, "\0\0"s),        // colours of no known size
        // Grey and indexes of other sizes mean nothing.
        Tga(3, 24, 0x20, std::string(12, '\0')),
        Tga(3, 15, 0x20, std::string(8, '\0')),
        "\0\1\1\0\0\1\0\x18"s + std::string(4, '\0') + "\2\0\2\0\x18\x20"s + "\0\0\xFF"s + std::string(12, '\0'),
    };
    for (const std::string& bytes : damaged) {
        EXPECT_THAT(EngineErrorOf([&] { ReadBytes("tga", bytes); }).text, HasSubstr("damaged")) << bytes.size();
    }
}

// The rows, and the pixels of each row, run from the corner that the descriptor names, and a packet runs on from the
// end of one row into the next, at every depth. Three by two, of grey, true colour, or indexes into a map that begins
// at entry `firstColor`.
TEST_F(Decoding, TgaPixelsRunFromTheirOriginAcrossRowsAtEveryDepth) {
    struct Kind {
        std::string name;
        char type;
        char bits;
        std::string map;  // of 24-bit entries
        int firstColor;
        std::vector<std::string> values;
        std::vector<std::uint32_t> colours;
    };
    const std::string rgbw = "\0\0\xFF"s + "\0\xFF\0"s + "\xFF\0\0"s + "\xFF\xFF\xFF"s;
    const Kind kinds[] = {
        {"grey", 3, 8, "", 0, {"\0"s, "\x40"s, "\x80"s, "\xFF"s}, {0xFF000000, 0xFF404040, 0xFF808080, kWhite}},
        {"grey and alpha",
         3,
         16,
         "",
         0,
         {"\x10\xFF"s, "\x20\x80"s, "\x30\0"s, "\xFF\xFF"s},
         {0xFF101010, 0x80202020, 0x00303030, kWhite}},
        {"15 bits", 2, 15, "", 0, {"\0\x7C"s, "\xE0\x03"s, "\x1F\0"s, "\x10\x42"s}, {kRed, kGreen, kBlue, 0xFF848484}},
        // The top bit is not alpha that any reader keeps.
        {"16 bits", 2, 16, "", 0, {"\0\xFC"s, "\xE0\x03"s, "\x1F\x80"s, "\xFF\x7F"s}, {kRed, kGreen, kBlue, kWhite}},
        {"24 bits",
         2,
         24,
         "",
         0,
         {"\0\0\xFF"s, "\0\xFF\0"s, "\xFF\0\0"s, "\x30\x20\x10"s},
         {kRed, kGreen, kBlue, 0xFF102030}},
        {"32 bits",
         2,
         32,
         "",
         0,
         {"\0\0\xFF\xFF"s, "\0\xFF\0\x80"s, "\xFF\0\0\0"s, "\x30\x20\x10\x40"s},
         {kRed, 0x8000FF00, 0x000000FF, 0x40102030}},
        {"8-bit indexes", 1, 8, rgbw, 0, {"\0"s, "\1"s, "\2"s, "\3"s}, {kRed, kGreen, kBlue, kWhite}},
        {"8-bit indexes from entry 2", 1, 8, rgbw, 2, {"\2"s, "\3"s, "\4"s, "\5"s}, {kRed, kGreen, kBlue, kWhite}},
        {"16-bit indexes", 1, 16, rgbw, 0x200, {"\0\2"s, "\1\2"s, "\2\2"s, "\3\2"s}, {kRed, kGreen, kBlue, kWhite}},
    };
    const auto header = [](const Kind& kind, bool packed, char descriptor) {
        const bool mapped = !kind.map.empty();
        return "\0"s + (mapped ? '\1' : '\0') + static_cast<char>(kind.type | (packed ? 8 : 0)) +
               LittleEndian(kind.firstColor, 2) + LittleEndian(static_cast<std::uint32_t>(kind.map.size() / 3), 2) +
               (mapped ? '\x18' : '\0') + std::string(4, '\0') + LittleEndian(3, 2) + LittleEndian(2, 2) + kind.bits +
               descriptor + kind.map;
    };
    for (const Kind& kind : kinds) {
        const std::vector<std::string>& v = kind.values;
        // Which value each pixel holds, in the file's order, and the packets that hold them.
        const std::pair<std::vector<int>, std::string> layouts[] = {
            {{0, 1, 2, 3, 3, 3}, "\x00"s + v[0] + "\x02"s + v[1] + v[2] + v[3] + "\x81"s + v[3]},  // raw across
            {{0, 1, 3, 3, 3, 3}, "\x01"s + v[0] + v[1] + "\x83"s + v[3]},                          // repeated across
            {{2, 2, 2, 1, 0, 1}, "\x82"s + v[2] + "\x02"s + v[1] + v[0] + v[1]},                   // row by row
        };
        for (const auto& [order, packets] : layouts) {
            std::string raw;
            for (const int i : order) raw += v[i];
            for (const bool packed : {false, true}) {
                for (const char descriptor : {'\0', '\x10', '\x20', '\x30'}) {
                    const std::string file = header(kind, packed, descriptor) + (packed ? packets : raw);
                    std::vector<std::uint32_t> pixels(6);
                    for (int k = 0; k < 6; ++k) {
                        const int row = descriptor & 0x20 ? k / 3 : 1 - k / 3;
                        const int column = descriptor & 0x10 ? 2 - k % 3 : k % 3;
                        pixels[row * 3 + column] = kind.colours[order[k]];
                    }
                    EXPECT_EQ(PixelsOf(ReadBytes("tga", file)), pixels)
                        << kind.name << (packed ? " packed" : "") << ", descriptor " << int{descriptor} << ", order "
                        << order[0] << order[2];
                }
            }
        }
    }
    // Two by one, stored right to left: red then blue is shown blue, red at 15 bits as at 16.
    for (const char bits : {'\x0F', '\x10'}) {
        const std::string file = "\0\0\2"s + std::string(9, '\0') + "\2\0\1\0"s + bits + "\x10"s + "\0\x7C\x1F\0"s;
        EXPECT_THAT(PixelsOf(ReadBytes("tga", file)), ElementsAre(kBlue, kRed)) << int{bits};
    }
}

// A picture whose pixels are colours or greys only skips its map, by the length that the map's fields give: entries
// of any number and size, from any first index. Pictures that name entries are still held to a map of known entries
// among the 256 that a byte names.
TEST_F(Decoding, ATgaThatOnlySkipsItsMapIsReadWhateverTheMap) {
    struct Map {
        int first;
        int entries;
        int bits;
        std::size_t bytes;
    };
    const Map maps[] = {{0, 300, 24, 900}, {0, 65535, 16, 131070}, {10, 256, 24, 768}, {0, 7, 8, 7}, {0, 7, 0, 0}};
    const std::vector<std::uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
    const std::vector<std::uint32_t> greys = {0xFF000000, 0xFF101010, 0xFF808080, kWhite};
    const std::string opaqueRows = "\0\0\xFF\xFF\0\xFF\0\xFF\xFF\0\0\xFF\xFF\xFF\xFF\xFF"s;
    const std::tuple<std::string, char, char, std::string, std::vector<std::uint32_t>> pictures[] = {
        {"24-bit colour", 2, 24, kTgaRows[0] + kTgaRows[1], colours},
        {"packed 24-bit colour", 10, 24, "\3"s + kTgaRows[0] + kTgaRows[1], colours},
        {"32-bit colour", 2, 32, opaqueRows, colours},
        {"15-bit colour", 2, 15, "\0\x7C\xE0\x03\x1F\0\xFF\x7F"s, colours},
        {"grey", 3, 8, "\0\x10\x80\xFF"s, greys},
        {"packed grey", 11, 8, "\3\0\x10\x80\xFF"s, greys},
    };
    const auto withMap = [](char type, char bits, const Map& map, const std::string& pixels) {
        return "\0\1"s + type + LittleEndian(map.first, 2) + LittleEndian(map.entries, 2) +
               static_cast<char>(map.bits) + std::string(4, '\0') + "\2\0\2\0"s + bits + "\x20"s +
               std::string(map.bytes, '\x5A') + pixels;
    };
    for (const Map& map : maps) {
        for (const auto& [name, type, bits, pixels, expected] : pictures) {
            SCOPED_TRACE(name + ", a map of " + std::to_string(map.entries) + " x " + std::to_string(map.bits) +
                         " bits from " + std::to_string(map.first));
            const std::string file = withMap(type, bits, map, pixels);
            EXPECT_EQ(PixelsOf(ReadBytes("tga", file)), expected);
            EXPECT_EQ(EngineErrorOf([&] { ReadBytes("tga", file.substr(0, file.size() - 1)); }).text, kDamagedPicture);
        }
    }
    // Indexes of a byte, of a mapped picture or one of 8-bit colour, name entries of the map.
    EXPECT_EQ(EngineErrorOf([&] { ReadBytes("tga", withMap(1, 8, maps[0], "\0\1\1\0"s)); }).text, kDamagedPicture);
    EXPECT_EQ(EngineErrorOf([&] { ReadBytes("tga", withMap(2, 8, maps[3], "\0\1\1\0"s)); }).text, kDamagedPicture);
}

// Only the types 1, 2 and 3, and their packed forms 9, 10 and 11, define a picture: the others hold none, or one coded
// in a way that is not read, whatever bit 3 says.
TEST_F(Decoding, OnlyTheSixTgaImageTypesArePictures) {
    const std::string raw = kTgaRows[0] + kTgaRows[1];
    const std::string packed = "\x03"s + raw;
    for (int type = 0; type < 256; ++type) {
        const std::string file = Tga(static_cast<char>(type), 24, 0x20, type & 8 ? packed : raw);
        if (type == 2 || type == 10) {
            EXPECT_THAT(PixelsOf(ReadBytes("tga", file)), ElementsAre(kRed, kGreen, kBlue, kWhite)) << type;
        } else if (type != 1 && type != 3 && type != 9 && type != 11) {
            EXPECT_EQ(EngineErrorOf([&] { ReadBytes("tga", file); }).text,
                      "The picture cannot be decoded: the file is damaged or ends early")
                << type;
        }
    }
}

// Interleaved files store every other row, or every fourth, from their first row on, pass after pass.
TEST_F(Decoding, InterleavedTgaRowsLandInTheirPlaces) {
    std::string rows;
    for (int i = 0; i < 5; ++i) rows += static_cast<char>(i * 16);
    const auto grey = [](std::uint32_t level) { return 0xFF000000 | level * 16 * 0x010101; };
    const std::pair<char, std::vector<int>> cases[] = {
        {'\x60', {0, 3, 1, 4, 2}},  // two-way, top down
        {'\xA0', {0, 2, 3, 4, 1}},  // four-way
        {'\xE0', {0, 3, 1, 4, 2}},  // both flags, read as two-way
        {'\x40', {2, 4, 1, 3, 0}},  // two-way from the bottom
    };
    for (const auto& [descriptor, stored] : cases) {
        const std::string file = "\0\0\3"s + std::string(9, '\0') + "\1\0\5\0\x08"s + descriptor + rows;
        std::vector<std::uint32_t> pixels;
        for (const int i : stored) pixels.push_back(grey(i));
        EXPECT_EQ(PixelsOf(ReadBytes("tga", file)), pixels) << int{descriptor};
    }
    // Fewer rows than passes: the passes that would begin past the last row hold none.
    for (const char descriptor : {'\x40', '\x80', '\xA0'}) {
        const std::string file = "\0\0\3"s + std::string(9, '\0') + "\2\0\1\0\x08"s + descriptor + "\x10\x20"s;
        EXPECT_THAT(PixelsOf(ReadBytes("tga", file)), ElementsAre(0xFF101010, 0xFF202020)) << int{descriptor};
    }
    // And two rows from the bottom, four-way.
    const std::string two = "\0\0\3"s + std::string(9, '\0') + "\1\0\2\0\x08\x80"s + rows.substr(0, 2);
    EXPECT_EQ(PixelsOf(ReadBytes("tga", two)), (std::vector{grey(1), grey(0)}));
}

// Every cut, also with the size field made to agree with it, and a valid file of each shape keeps every pixel.
TEST_F(Decoding, ACutBmpOrTgaIsRefused) {
    std::vector<std::uint32_t> noise(64 * 64);
    std::mt19937 random(2);
    for (std::uint32_t& pixel : noise) pixel = random() | 0xFF000000;
    std::vector<std::uint32_t> packed(128, kBlue);
    packed[0] = kRed;
    const std::tuple<std::string, std::string, std::vector<std::uint32_t>> cases[] = {
        {"bmp", StaircaseBmp(24), Staircase()},
        {"bmp", StaircaseBmp(8), Staircase()},
        {"bmp", StaircaseBmp(4), Staircase()},
        {"bmp", BitFieldsBmp(), Staircase()},
        {"bmp", SizedBmp(2, 2, 16, 0, "", 0, "\xFF\x7F\0\0\0\0\xFF\x7F"s), {0xFF000000, kWhite, kWhite, 0xFF000000}},
        {"bmp", StaircaseRle8(), Staircase()},
        {"bmp", StaircaseRle4(), Staircase()},
        {"bmp", TopDownBmp(), Staircase()},
        {"bmp", test::ReadFile(test::WritePicture(ScratchPath("noise.bmp"), 64, 64, noise)), noise},
        {"tga", Tga(2, 24, 0x20, kTgaRows[0] + kTgaRows[1]), {kRed, kGreen, kBlue, kWhite}},
        {"tga", PackedTga(), packed},
        {"tga", kMappedTga, {kRed, kBlue, kBlue, kRed}},
        {"tga",
         SixteenBitTga(3, "", 0, 0, 0, "\0\xFF"s, "\xFF\xFF"s, "\x80\x80"s),
         {0xFF000000, kWhite, 0x80808080, 0x80808080}},
        {"tga",
         SixteenBitTga(9, "\0\0\xFF\xFF\0\0"s, 0, 24, 0x20, "\0\0"s, "\1\0"s, "\1\0"s),
         {kRed, kBlue, kBlue, kBlue}},
    };
    for (const auto& [extension, whole, pixels] : cases) {
        EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("whole." + extension), whole))), pixels);
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 60);
        for (std::size_t size = 0; size < whole.size(); size += size + step < whole.size() ? step : 1) {
            std::vector<std::string> cuts = {whole.substr(0, size)};
            if (extension == "bmp" && size >= 6) {
                for (const std::uint32_t declared : {std::uint32_t{0}, static_cast<std::uint32_t>(size)}) {
                    cuts.push_back(cuts[0]);
                    cuts.back().replace(2, 4, LittleEndian(declared));
                }
            }
            for (const std::string& cut : cuts) {
                const std::string path = test::WriteFile(ScratchPath("cut." + extension), cut);
                EXPECT_NE(EngineErrorOf([&] { ReadPicture(path); }).id, test::EngineError::kNone)
                    << extension << " of " << whole.size() << " bytes cut to " << size;
            }
        }
    }
}

// Each channel of a 16-bit or bit-field BMP repeats its own bits from the top down to the eighth, and a deeper one
// takes the nearest 8-bit value: a full channel is 255, an empty one 0. One row of white, black and a value in between,
// bottom-up and top-down.
TEST_F(Decoding, BmpChannelsAreWidenedToTheFullRange) {
    struct Shape {
        std::string name;
        int bits;
        int compression;
        std::vector<std::uint32_t> masks;  // red, green, blue, then alpha inside the longer header
        std::vector<std::uint32_t> stored;
        std::vector<std::uint32_t> pixels;
    };
    const Shape shapes[] = {
        {"plain 555", 16, 0, {}, {0x7FFF, 0, 0x4210}, {kWhite, 0xFF000000, 0xFF848484}},
        {"555", 16, 3, {0x7C00, 0x3E0, 0x1F}, {0x7FFF, 0x8000, 0x0C63}, {kWhite, 0xFF000000, 0xFF181818}},
        {"565", 16, 3, {0xF800, 0x7E0, 0x1F}, {0xFFFF, 0, 0x8410}, {kWhite, 0xFF000000, 0xFF848284}},
        {"4444 with alpha", 16, 3, {0xF00, 0xF0, 0xF, 0xF000}, {0xFFFF, 0, 0x8A5F}, {kWhite, 0, 0x88AA55FF}},
        {"one bit each", 16, 3, {0x4, 0x2, 0x1}, {0x7, 0, 0x5}, {kWhite, 0xFF000000, 0xFFFF00FF}},
        {"7-3-2", 16, 3, {0x7F00, 0xE0, 0x3}, {0x7FFF, 0, 0x5A5A}, {kWhite, 0xFF000000, 0xFFB549AA}},
        {"10-10-10",
         32,
         3,
         {0x3FF00000, 0xFFC00, 0x3FF},
         {0x3FFFFFFF, 0, 0x200557FF},
         {kWhite, 0xFF000000, 0xFF8055FF}},
        {"8-8-8", 32, 3, {0xFF, 0xFF00, 0xFF0000}, {0xFFFFFF, 0, 0x123456}, {kWhite, 0xFF000000, 0xFF563412}},
        {"16-8-8, the deep channel rounded",
         32,
         3,
         {0xFFFF0000, 0xFF00, 0xFF},
         {0xFFFFFFFF, 0, 0x00818040},
         {kWhite, 0xFF000000, 0xFF018040}},
    };
    for (const Shape& shape : shapes) {
        std::string row;
        for (const std::uint32_t value : shape.stored) row += LittleEndian(value, shape.bits / 8);
        row.resize((row.size() + 3) / 4 * 4, '\0');
        std::string masks;
        for (const std::uint32_t mask : shape.masks) masks += LittleEndian(mask);
        const bool inside = shape.masks.size() == 4;
        std::string file =
            SizedBmp(3, 1, shape.bits, shape.compression, inside ? "" : masks, 0, row, inside ? 108 : 40);
        if (inside) file.replace(14 + 40, masks.size(), masks);
        EXPECT_EQ(PixelsOf(ReadBytes("bmp", file)), shape.pixels) << shape.name;
        file.replace(22, 4, LittleEndian(static_cast<std::uint32_t>(-1)));
        EXPECT_EQ(PixelsOf(ReadBytes("bmp", file)), shape.pixels) << shape.name << ", top-down";
    }
    // The old form of header, of 12 bytes, has no compression field: its 16-bit pixels are 555.
    const std::string core = LittleEndian(12) + LittleEndian(3, 2) + LittleEndian(1, 2) + LittleEndian(1, 2) +
                             LittleEndian(16, 2) + LittleEndian(0x7FFF, 2) + LittleEndian(0, 2) +
                             LittleEndian(0x4210, 2) + LittleEndian(0, 2);
    EXPECT_EQ(
        PixelsOf(ReadBytes("bmp", "BM" + LittleEndian(14 + core.size()) + LittleEndian(0) + LittleEndian(26) + core)),
        (std::vector<std::uint32_t>{kWhite, 0xFF000000, 0xFF848484}));
}

// What the codes leave out would be made up.
TEST_F(Decoding, RleCodesMustReachTheLastRow) {
    std::string early = StaircaseRle8();
    early.replace(early.size() - 2 - 6, 6, "\0\1"s);  // ends the picture before its last row
    std::string stopped = StaircaseRle8();
    stopped.resize(stopped.size() - 2 - 6);
    for (std::string* damaged : {&early, &stopped}) {
        damaged->replace(2, 4, LittleEndian(damaged->size()));
        const std::string path = test::WriteFile(ScratchPath("damaged.bmp"), *damaged);
        EXPECT_NE(EngineErrorOf([&] { ReadPicture(path); }).id, test::EngineError::kNone);
    }
}

// Indices that a 4-bit palette holds too, so that a pixel left as it was found shows as another colour.
constexpr std::uint8_t kMallocFills[] = {0x0E, 0x01};

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// Skipping pixels is legal in RLE. Each skipped pixel is transparent black on every run, whatever the memory that the
// picture is decoded in held before.
TEST_F(Decoding, PixelsThatRleCodesSkipAreTransparentOnEveryRun) {
    constexpr int kSide = 64;  // a picture of this size comes from malloc's fill, not from a cache of small blocks
    std::string greys;
    for (int i = 0; i < 256; ++i) greys += std::string(3, static_cast<char>(i)) + '\0';
    const auto grey = [](std::uint32_t level) { return 0xFF000000 | level * 0x010101; };
    const auto rle = [&](int bits, const std::string& codes) {
        return SizedBmp(kSide, kSide, bits, bits == 8 ? 1 : 2, greys.substr(0, bits == 8 ? 1024 : 64),
                        bits == 8 ? 256 : 16, codes);
    };
    const auto rows = [&](const std::function<std::uint32_t(int x)>& pixelAt) {
        std::vector<std::uint32_t> pixels;
        for (int i = 0; i < kSide * kSide; ++i) pixels.push_back(pixelAt(i % kSide));
        return pixels;
    };
    // Each row: ten pixels of index 1, a jump of twenty, ten pixels of index 2, the end of the row.
    const auto jumps = rows([&](int x) { return x < 10 ? grey(1) : x >= 30 && x < 40 ? grey(2) : 0; });
    // The bottom row of index 1, then a jump past the top.
    std::vector<std::uint32_t> bottomRow(kSide * kSide, 0);
    std::fill(bottomRow.end() - kSide, bottomRow.end(), grey(1));
    const std::vector<std::uint32_t> nothing(kSide * kSide, 0);
    const std::tuple<std::string, std::string, std::vector<std::uint32_t>> cases[] = {
        {"ends of rows, RLE8", rle(8, Repeated("\0\0"s, kSide) + "\0\1"s), nothing},
        {"ends of rows, RLE4", rle(4, Repeated("\0\0"s, kSide) + "\0\1"s), nothing},
        {"jumps in rows, RLE8", rle(8, Repeated("\x0A\x01\0\x02\x14\0\x0A\x02\0\0"s, kSide) + "\0\1"s), jumps},
        {"jumps in rows, RLE4", rle(4, Repeated("\x0A\x11\0\x02\x14\0\x0A\x22\0\0"s, kSide) + "\0\1"s), jumps},
        {"a jump past the top, RLE8", rle(8, "\x40\x01\0\x02\0\xFF\0\1"s), bottomRow},
        {"a jump past the top, RLE4", rle(4, "\x40\x11\0\x02\0\xFF\0\1"s), bottomRow},
    };
    for (const auto& [shape, file, expected] : cases) {
        const std::string path = test::WriteFile(ScratchPath("skips.bmp"), file);
        for (const std::uint8_t fill : kMallocFills) {
            const test::FreshMemory filled(fill);
            EXPECT_EQ(PixelsOf(ReadPicture(path)), expected) << shape << " under the fill " << int{fill};
        }
    }
}

// Headers that put the pixels or a chunk beyond the end of the file.
TEST_F(Decoding, HeaderLiesAreRefused) {
    const std::string png = test::ReadFile(test::WritePicture(ScratchPath("a.png"), 1, 1, {kRed}));
    const auto chunkOfLength = [&](const std::string& length) { return png.substr(0, 33) + length + png.substr(37); };
    std::string farOffset = StaircaseBmp(24);
    farOffset.replace(10, 4, LittleEndian(0xFFFFFFF0));
    std::string lateOffset = StaircaseBmp(24);
    lateOffset.replace(10, 4, LittleEndian(lateOffset.size() - 8));
    // The masks are read after the header all the same, and the pixels after them lack a row.
    std::string withoutMasks = BitFieldsBmp();
    withoutMasks.erase(14 + 64, 12);
    withoutMasks.replace(2, 4, LittleEndian(withoutMasks.size())).replace(10, 4, LittleEndian(14 + 64));
    const std::pair<std::string, std::string> cases[] = {
        {"bmp", farOffset},
        {"bmp", lateOffset},
        {"bmp", withoutMasks},
        {"png", chunkOfLength("\xFF\xFF\xFF\xF8"s)},
        {"png", chunkOfLength("\x7F\xFF\xFF\xFF"s)},
        {"png", chunkOfLength("\0\0\1\0"s)},
    };
    for (const auto& [extension, bytes] : cases) {
        const std::string path = test::WriteFile(ScratchPath("lie." + extension), bytes);
        EXPECT_NE(EngineErrorOf([&] { ReadPicture(path); }).id, test::EngineError::kNone) << extension;
    }
}

long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ':')) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

struct Cost {
    bool raised = false;
    double seconds = 0;
    long kilobytes = 0;  // the peak above what the process held before
};

// In a child process, whose peak is reset first, so that the test's own memory does not count.
Cost CostOfReading(const std::string& path) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        Cost cost;
        cost.raised = EngineErrorOf([&] { ReadPicture(path); }).id != test::EngineError::kNone;
        cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cost.kilobytes = StatusKilobytes("VmHWM") - before;
        _exit(write(channel[1], &cost, sizeof cost) == sizeof cost ? 0 : 1);
    }
    close(channel[1]);
    Cost cost;
    EXPECT_EQ(read(channel[0], &cost, sizeof cost), static_cast<ssize_t>(sizeof cost));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    return cost;
}

// Whatever the library that reads a format says, a refused picture gives one of two reasons.
TEST_F(Decoding, ARefusedPictureSaysItIsDamagedOrTooLarge) {
    const std::string damaged = "The picture cannot be decoded: the file is damaged or ends early";
    const std::string tooLarge = "The picture cannot be decoded: it is too large";
    const std::string png = test::ReadFile(test::WritePicture(ScratchPath("a.png"), 1, 1, {kRed}));
    const std::string jpeg = FlatJpeg({{0x90, 0x70}});
    // A 24-bit BMP with a compression that Qt does not know, and one of eight bits whose palette Qt cannot read.
    std::string unknownCompression = StaircaseBmp(24);
    unknownCompression.replace(30, 4, LittleEndian(9));
    std::string noPlanes = StaircaseBmp(8);
    noPlanes.replace(26, 2, LittleEndian(0, 2));
    std::string wideJpeg = jpeg;
    wideJpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\x10\x01\x20\0"s);  // 8192 x 4097
    std::string hugeScan = jpeg;
    hugeScan.replace(hugeScan.find("\xFF\xC4"), 2, "\xFF\xCC"s);  // no Huffman table
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"bmp", "", damaged},
        {"bmp", unknownCompression, damaged},
        {"bmp", noPlanes, damaged},
        {"bmp", StaircaseRle8().substr(0, 80), damaged},
        {"bmp", SizedBmp(8192, 4097, 8, 1, kBmpPalette, 2, "\0\1"s), tooLarge},
        {"tga", Tga(2, 24, 0x20, kTgaRows[0]), damaged},
        {"tga", Tga(2, 24, 0x20, "\x84\0\0\xFF"s), damaged},  // a packet past the last pixel
        {"tga", Tga(2, 12, 0x20, std::string(8, '\0')), damaged},
        {"tga", "\0\0\x0A"s + std::string(9, '\0') + "\0\x20\x01\x10\x20\x20"s + "\xFF\0\0\0\0"s, tooLarge},
        {"gif", kGif.substr(0, kGif.size() - 6), damaged},
        {"gif", GifScreen(1, 1, 0) + GifImage({0, 0, 8193, 4096, {0, 0, 0, 0}}) + ';', tooLarge},
        {"jpg", jpeg.substr(0, ScanDataAt(jpeg) + 1) + "\xFF\xD9"s, damaged},
        {"jpg", hugeScan, damaged},
        {"jpg", wideJpeg, tooLarge},
        {"png", png.substr(0, png.size() - 20), damaged},
        {"png",
         png.substr(0, 8) + PngChunk("IHDR", BigEndian(8192) + BigEndian(4097) + "\x08\6\0\0\0"s) +
             PngChunk("IDAT", "x") + PngChunk("IEND", ""),
         tooLarge},
    };
    for (const auto& [extension, bytes, text] : cases) {
        EXPECT_EQ(EngineErrorOf([&] { ReadBytes(extension, bytes); }).text, text) << extension << ", " << bytes.size();
    }
}

// A BMP whose palette is shorter than its bits can name: the old form of header leaves its length to the offset of the
// pixels, the others count it. Four by one, of indexes 0 and 1, at 1 bit with a palette of one colour only.
TEST_F(Decoding, ABmpPaletteMayBeShortUnderEveryHeader) {
    const auto bmp = [](bool core, int bits, int entries, const std::vector<int>& indexes) {
        std::string palette;
        for (int i = 0; i < entries; ++i) palette += (i == 0 ? "\xFF\0\0"s : "\0\0\xFF"s) + (core ? ""s : "\0"s);
        std::string row(4, '\0');
        for (std::size_t x = 0; x < indexes.size(); ++x) {
            row[x * bits / 8] |= static_cast<char>(indexes[x] << (8 - bits - x * bits % 8));
        }
        if (!core) return SizedBmp(4, 1, bits, 0, palette, entries, row);
        const std::string info =
            LittleEndian(12) + LittleEndian(4, 2) + LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(bits, 2);
        const std::uint32_t offset = 14 + 12 + palette.size();
        return "BM" + LittleEndian(offset + row.size()) + LittleEndian(0) + LittleEndian(offset) + info + palette + row;
    };
    for (const bool core : {true, false}) {
        for (const int bits : {1, 4, 8}) {
            const int entries = bits == 1 ? 1 : 2;
            const std::vector<int> indexes = bits == 1 ? std::vector{0, 0, 0, 0} : std::vector{0, 1, 1, 0};
            std::vector<std::uint32_t> pixels;
            for (const int index : indexes) pixels.push_back(index == 0 ? kBlue : kRed);
            EXPECT_EQ(PixelsOf(ReadBytes("bmp", bmp(core, bits, entries, indexes))), pixels)
                << (core ? "old header, " : "") << bits << " bits";
            EXPECT_EQ(EngineErrorOf([&] {
                          ReadBytes("bmp", bmp(core, bits, entries, {0, entries, 0, 0}));
                      }).text,
                      "The picture cannot be decoded: the file is damaged or ends early")
                << (core ? "old header, " : "") << bits << " bits, an index past the palette";
        }
    }
    // The 16 colours of an 8-bit picture under the old header.
    std::string sixteen = "BM" + LittleEndian(14 + 12 + 48 + 4) + LittleEndian(0) + LittleEndian(14 + 12 + 48) +
                          LittleEndian(12) + LittleEndian(4, 2) + LittleEndian(1, 2) + LittleEndian(1, 2) +
                          LittleEndian(8, 2);
    for (int i = 0; i < 16; ++i) sixteen += std::string(3, static_cast<char>(i * 17));
    sixteen += "\0\x05\x0A\x0F"s;
    EXPECT_THAT(PixelsOf(ReadBytes("bmp", sixteen)), ElementsAre(0xFF000000, 0xFF555555, 0xFFAAAAAA, kWhite));
}

// A text chunk that declares nearly 2 GiB had the library allocate all of it before it found the file short.
TEST_F(Decoding, AHostilePngCostsLittle) {
    const std::string png = test::ReadFile(test::WritePicture(ScratchPath("a.png"), 1, 1, {kRed}));
    const std::string header = png.substr(0, 33);  // the signature and the first chunk
    for (const std::string type : {"tEXt", "zTXt", "iTXt"}) {
        const std::string hostile = header + "\x7F\0\0\0"s + type + "Comment\0"s + std::string(19, 'x');
        ASSERT_EQ(hostile.size(), 68U);
        const Cost cost = CostOfReading(test::WriteFile(ScratchPath("hostile.png"), hostile));
        EXPECT_TRUE(cost.raised) << type;
        EXPECT_LT(cost.seconds, 1) << type;
        EXPECT_LT(cost.kilobytes, 100 * 1024) << type;
    }
    // Past the pixel limit, whatever a pixel takes in the file, or longer on a side than the library's buffers for a
    // row are meant for, a picture is refused before its data are read.
    const std::string tooLarge[] = {
        BigEndian(6000) + BigEndian(6000) + "\x08\0\0\0\0"s, BigEndian(8192) + BigEndian(4097) + "\x10\6\0\0\0"s,
        BigEndian(1'000'001) + BigEndian(1) + "\x10\6\0\0\0"s, BigEndian(1) + BigEndian(1'000'001) + "\x08\0\0\0\0"s};
    for (const std::string& ihdr : tooLarge) {
        const std::string path =
            test::WriteFile(ScratchPath("wide.png"),
                            png.substr(0, 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", "x") + PngChunk("IEND", ""));
        EXPECT_THAT(EngineErrorOf([&] { ReadPicture(path); }).text, HasSubstr("too large"));
    }
    // Text and a colour profile in their right place change nothing.
    const std::string chunks = PngChunk("tEXt", "abcd") + PngChunk("iCCP", "abcd");
    const std::string annotated = test::WriteFile(ScratchPath("text.png"), header + chunks + png.substr(33));
    EXPECT_THAT(PixelsOf(ReadPicture(annotated)), ElementsAre(kRed));
}

std::string Compressed(const std::string& bytes) {
    uLongf size = compressBound(bytes.size());
    std::string compressed(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                       bytes.size()),
              Z_OK);
    return compressed.substr(0, size);
}

// Two by two, indexed, one byte or one bit a pixel. `rows` are the filtered rows, each after a 0 for no filter.
// `alphas` are those of the first colours, when there are any.
std::string IndexedPng(int depth, const std::string& palette, const std::string& rows, const std::string& alphas = "") {
    return "\x89PNG\r\n\x1A\n"s +
           PngChunk("IHDR", BigEndian(2) + BigEndian(2) + static_cast<char>(depth) + "\3\0\0\0"s) +
           PngChunk("PLTE", palette) + (alphas.empty() ? "" : PngChunk("tRNS", alphas)) +
           PngChunk("IDAT", Compressed(rows)) + PngChunk("IEND", "");
}

// A palette may be shorter than its bit count allows, while every index lies inside it.
TEST_F(Decoding, AnIndexPastThePaletteIsRefused) {
    const auto with = [](std::string file, std::size_t at, char index) { return file.replace(at, 1, 1, index); };
    const std::size_t bmpPixelsAt = 14 + 40 + kBmpPalette.size();
    std::string unmappedTga = kMappedTga;
    unmappedTga.replace(1, 1, "\0"s).replace(5, 2, "\0\0"s).erase(18 + 3, 6);
    std::string packedTga = kMappedTga;
    packedTga.replace(2, 1, "\x09"s).replace(18 + 3 + 6, 4, "\x81\0\x81\1"s);  // two of red, two of blue
    const std::string redGreen = "\xFF\0\0\0\xFF\0"s;
    const std::string twoByTwo = "\0\0\1\0\1\0"s;
    const std::string oneBit = "\0\0\0\0"s;
    const std::vector<std::uint32_t> blues(8 * 6, kBlue);
    struct Shape {
        std::string name;
        std::string whole;
        std::vector<std::uint32_t> pixels;
        std::vector<std::string> lies;
    };
    const Shape shapes[] = {
        {"bmp", StaircaseBmp(8), Staircase(), {with(StaircaseBmp(8), bmpPixelsAt + 9, 2)}},
        {"bmp", StaircaseBmp(4), Staircase(), {with(StaircaseBmp(4), bmpPixelsAt + 5, '\x12')}},
        {"bmp",
         Bmp(1, 0, kBmpPalette.substr(0, 4), std::string(6 * 4, '\0')),
         blues,
         {Bmp(1, 0, kBmpPalette.substr(0, 4), "\0\0\0\0\x01\0\0\0"s + std::string(4 * 4, '\0'))}},
        {"bmp", StaircaseRle8(), Staircase(), {with(StaircaseRle8(), bmpPixelsAt + 3, 2)}},
        {"bmp", StaircaseRle4(), Staircase(), {with(StaircaseRle4(), bmpPixelsAt + 3, '\x02')}},
        {"tga", kMappedTga, {kRed, kBlue, kBlue, kRed}, {with(kMappedTga, kMappedTga.size() - 1, '\xC8'), unmappedTga}},
        {"tga", packedTga, {kRed, kRed, kBlue, kBlue}, {with(packedTga, packedTga.size() - 1, '\x02')}},
        {"png",
         IndexedPng(8, redGreen, twoByTwo),
         {kRed, kGreen, kGreen, kRed},
         {IndexedPng(8, redGreen, "\0\0\1\0\1\2"s), IndexedPng(8, redGreen, "\0\0\xFF\0\1\0"s)}},
        // Alphas past the palette's end belong to no colour, and the others stand.
        {"png",
         IndexedPng(8, redGreen, twoByTwo, "\x80\x40\x20"s),
         {0x80FF0000, 0x4000FF00, 0x4000FF00, 0x80FF0000},
         {}},
        {"png", IndexedPng(8, redGreen, twoByTwo, "\x80"s), {0x80FF0000, kGreen, kGreen, 0x80FF0000}, {}},
        {"png",
         IndexedPng(1, redGreen.substr(0, 3), oneBit),
         {kRed, kRed, kRed, kRed},
         {IndexedPng(1, redGreen.substr(0, 3), "\0\0\0\x40"s)}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name + " of " + std::to_string(shape.whole.size()) + " bytes");
        EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("whole." + shape.name), shape.whole))),
                  shape.pixels);
        for (const std::string& lie : shape.lies) {
            const std::string path = test::WriteFile(ScratchPath("lie." + shape.name), lie);
            EXPECT_THAT(EngineErrorOf([&] { ReadPicture(path); }).text, HasSubstr("damaged"));
        }
    }
}

// A whole PNG of any colour type and bit depth, with the samples of each pixel (an index, a grey, grey and alpha,
// red, green and blue, or those and alpha) at the file's own depth. Each row of each pass begins with a 0 for no
// filter.
struct tPng {
    int width;
    int height;
    int colourType;
    int depth;
    bool interlaced = false;
    std::vector<std::uint16_t> samples = {};
    std::string palette = {};  // three bytes an entry
    std::string alphas = {};   // the transparency chunk's data, when there is one
};

int ChannelsOf(int colourType) {
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    return kChannels[colourType];
}

// The filtered rows of every pass.
std::string PngRows(const tPng& png) {
    struct Pass {
        int x, y, dx, dy;
    };
    constexpr Pass kWhole[] = {{0, 0, 1, 1}};
    constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const int channels = ChannelsOf(png.colourType);
    std::string rows;
    for (const Pass& pass : png.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
        if (pass.x >= png.width) continue;  // a pass of no columns has no rows either
        for (int y = pass.y; y < png.height; y += pass.dy) {
            std::string row(1, '\0');
            int bits = 0;
            for (int x = pass.x; x < png.width; x += pass.dx) {
                for (int c = 0; c < channels; ++c) {
                    const std::uint16_t sample = png.samples[(y * png.width + x) * channels + c];
                    if (png.depth == 16) {
                        row += static_cast<char>(sample >> 8);
                        row += static_cast<char>(sample);
                        continue;
                    }
                    if (bits % 8 == 0) row += '\0';
                    row.back() = static_cast<char>(row.back() | sample << (8 - png.depth - bits % 8));
                    bits += png.depth;
                }
            }
            rows += row;
        }
    }
    return rows;
}

// The file, with `pixelChunks` in place of one chunk of the compressed rows.
std::string PngFile(const tPng& png, const std::optional<std::string>& pixelChunks = std::nullopt) {
    const std::string header = BigEndian(png.width) + BigEndian(png.height) + static_cast<char>(png.depth) +
                               static_cast<char>(png.colourType) + "\0\0"s + static_cast<char>(png.interlaced);
    return "\x89PNG\r\n\x1A\n"s + PngChunk("IHDR", header) +
           (png.palette.empty() ? "" : PngChunk("PLTE", png.palette)) +
           (png.alphas.empty() ? "" : PngChunk("tRNS", png.alphas)) +
           pixelChunks.value_or(PngChunk("IDAT", Compressed(PngRows(png)))) + PngChunk("IEND", "");
}

// What each pixel should become: eight bits a channel, where a sample of sixteen bits becomes the nearest one, and
// one of fewer than eight is spread over the whole range. A colour that the transparency chunk names is transparent,
// by as many of its low bits as a sample has, and so are a palette's entries as far as the chunk gives their alphas.
std::vector<std::uint32_t> PixelsOfPng(const tPng& png) {
    const auto eightBits = [&](std::uint32_t sample) {
        return png.depth == 16 ? (sample * 255 + 32767) / 65535 : sample * 255 / ((1U << png.depth) - 1);
    };
    const auto byteAt = [](const std::string& bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const int channels = ChannelsOf(png.colourType);
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < png.width * png.height; ++i) {
        const std::uint16_t* s = &png.samples[i * channels];
        bool keyed = !png.alphas.empty() && png.colourType != 3;
        for (int c = 0; keyed && c < channels; ++c) {
            const std::uint32_t key = byteAt(png.alphas, 2 * c) << 8 | byteAt(png.alphas, 2 * c + 1);
            keyed = (key & ((1U << png.depth) - 1)) == s[c];
        }
        std::uint32_t alpha = keyed ? 0 : 255;
        std::uint32_t rgb = 0;
        switch (png.colourType) {
            case 0: rgb = eightBits(s[0]) * 0x010101; break;
            case 2: rgb = eightBits(s[0]) << 16 | eightBits(s[1]) << 8 | eightBits(s[2]); break;
            case 3:
                rgb = std::uint32_t{byteAt(png.palette, 3 * s[0])} << 16 | byteAt(png.palette, 3 * s[0] + 1) << 8 |
                      byteAt(png.palette, 3 * s[0] + 2);
                if (s[0] < png.alphas.size()) alpha = byteAt(png.alphas, s[0]);
                break;
            case 4: rgb = eightBits(s[0]) * 0x010101, alpha = eightBits(s[1]); break;
            case 6:
                rgb = eightBits(s[0]) << 16 | eightBits(s[1]) << 8 | eightBits(s[2]), alpha = eightBits(s[3]);
                break;
        }
        pixels.push_back(alpha << 24 | rgb);
    }
    return pixels;
}

// Random samples; with `transparent`, the transparency chunk names the colour of the last pixel, or gives the first
// half of the palette alphas.
tPng RandomPng(int width, int height, int colourType, int depth, bool interlaced, bool transparent,
               std::mt19937& random) {
    tPng png{width, height, colourType, depth, interlaced};
    const int channels = ChannelsOf(colourType);
    for (int i = 0; i < width * height * channels; ++i) png.samples.push_back(random() & ((1U << depth) - 1));
    if (colourType == 3) {
        for (int i = 0; i < 3 << depth; ++i) png.palette += static_cast<char>(random());
        if (transparent) {
            for (int i = 0; i < 1 << (depth - 1); ++i) png.alphas += static_cast<char>(random());
        }
    } else if (transparent) {
        const std::size_t last = png.samples.size() - channels;
        for (int c = 0; c < channels; ++c) png.alphas += BigEndian(png.samples[last + c]).substr(2);
    }
    return png;
}

struct tPngForm {
    int colourType;
    int depth;
};

// Every colour type with every depth that it allows.
constexpr tPngForm kPngForms[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                  {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

// Odd sizes, so that rows of small samples end inside a byte and every pass of an interlaced file has pixels but
// some are short.
TEST_F(Decoding, EveryFormOfPngGivesItsOwnPixels) {
    std::mt19937 random(3);
    for (const auto [colourType, depth] : kPngForms) {
        for (const bool interlaced : {false, true}) {
            // Grey and alpha, and colour and alpha, have a channel of their own and no transparency chunk.
            for (const bool transparent : {false, true}) {
                if (transparent && ChannelsOf(colourType) % 2 == 0) continue;
                const tPng png = RandomPng(11, 9, colourType, depth, interlaced, transparent, random);
                SCOPED_TRACE("colour type " + std::to_string(colourType) + ", " + std::to_string(depth) + " bits" +
                             (interlaced ? ", interlaced" : "") + (transparent ? ", with transparency" : ""));
                const cBitmap picture = ReadPicture(test::WriteFile(ScratchPath("form.png"), PngFile(png)));
                EXPECT_EQ(picture.Width(), 11U);
                EXPECT_EQ(PixelsOf(picture), PixelsOfPng(png));
            }
        }
    }
    // A transparent colour names a sample by as many of its low bits as the sample has.
    for (const auto [colourType, depth] : {tPngForm{0, 2}, tPngForm{2, 8}}) {
        SCOPED_TRACE("colour type " + std::to_string(colourType) + " with high bits in its transparent colour");
        tPng png = RandomPng(11, 9, colourType, depth, false, true, random);
        png.alphas[0] = '\1';
        EXPECT_EQ(PixelsOfPng(png).back() >> 24, 0U);
        EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("high.png"), PngFile(png)))), PixelsOfPng(png));
    }
}

// Colour of sixteen bits with a transparent colour: every pixel is the file's, whatever fresh memory held.
TEST_F(Decoding, ASixteenBitPngWithATransparentColourGivesOnlyItsOwnPixels) {
    std::mt19937 random(4);
    tPng small{4, 2, 2, 16};
    for (int i = 0; i < 4 * 2; ++i) {
        for (const std::uint16_t sample : {0x4000 + i, 0x8000 + i, 0xC000 + i}) small.samples.push_back(sample);
    }
    small.samples[3] = 1, small.samples[4] = 2, small.samples[5] = 3;
    small.alphas = "\0\1\0\2\0\3"s;
    // The nearest of 0x4000 + i is 0x40, of 0x8000 + i 0x80, and of 0xC000 + i 0xBF, not the top byte: 0xBF x 257 is
    // 0xBFBF, 0xC0 x 257 is 0xC0C0.
    const std::vector<std::uint32_t> pixels = {0xFF4080BF, 0x00000000, 0xFF4080BF, 0xFF4080BF,
                                               0xFF4080BF, 0xFF4080BF, 0xFF4080BF, 0xFF4080BF};
    EXPECT_EQ(PixelsOfPng(small), pixels);
    for (const tPng& png :
         {small, RandomPng(37, 23, 2, 16, false, true, random), RandomPng(37, 23, 2, 16, true, true, random)}) {
        SCOPED_TRACE(std::to_string(png.width) + " x " + std::to_string(png.height));
        const std::string path = test::WriteFile(ScratchPath("sixteen.png"), PngFile(png));
        for (const std::uint8_t fill : kMallocFills) {
            const test::FreshMemory filled(fill);
            EXPECT_EQ(PixelsOf(ReadPicture(path)), PixelsOfPng(png)) << "under the fill " << int{fill};
        }
    }
}

// An index past a palette shorter than its depth allows is damage at every depth, interlaced or not.
TEST_F(Decoding, APngIndexPastItsPaletteIsRefusedAtEveryDepth) {
    std::mt19937 random(5);
    for (const int depth : {1, 2, 4, 8}) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(std::to_string(depth) + " bits" + (interlaced ? ", interlaced" : ""));
            tPng png = RandomPng(11, 9, 3, depth, interlaced, false, random);
            const std::uint16_t last = *std::ranges::max_element(png.samples);
            png.palette.resize(3 * last + 3);
            EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("fits.png"), PngFile(png)))), PixelsOfPng(png));
            png.palette.resize(3 * last);
            // One index past a palette of one colour, alone at the end of a row, where a count is easily one short.
            tPng lone{11, 9, 3, depth, interlaced, std::vector<std::uint16_t>(11 * 9, 0), "\xFF\0\0"s};
            lone.samples[4 * 11 + 10] = 1;
            for (const tPng& lie : {png, lone}) {
                const std::string path = test::WriteFile(ScratchPath("past.png"), PngFile(lie));
                EXPECT_THAT(EngineErrorOf([&] { ReadPicture(path); }).text, HasSubstr("damaged"));
            }
        }
    }
}

// Chunks that say how to show the samples (gamma, significant bits, a background to put them on, the colour space),
// animation frames after the first, and bytes after the end change no pixel: the picture is the file's samples.
TEST_F(Decoding, APngGivesItsSamplesWhateverElseItHolds) {
    std::mt19937 random(6);
    const auto frameControl = [](int sequence) {
        return PngChunk("fcTL", BigEndian(sequence) + BigEndian(11) + BigEndian(9) + std::string(14, '\0'));
    };
    struct Shape {
        std::string name;
        tPng png;
        std::string first;   // right after the header
        std::string latest;  // right before the pixels, after a palette
        std::string after;   // after the pixels
    };
    const Shape shapes[] = {
        {"16-bit colour with a transparent colour", RandomPng(11, 9, 2, 16, false, true, random),
         PngChunk("gAMA", BigEndian(20000)) + PngChunk("sBIT", "\5\5\5"s) + PngChunk("cHRM", std::string(32, '\x11')) +
             PngChunk("sRGB", "\0"s),
         PngChunk("bKGD", "\xFF\xFF\0\0\xFF\xFF"s)},
        {"8-bit grey and alpha", RandomPng(11, 9, 4, 8, false, false, random),
         PngChunk("gAMA", BigEndian(20000)) + PngChunk("sBIT", "\3\3"s), PngChunk("bKGD", "\0\x80"s)},
        {"4-bit grey with a transparent grey, interlaced", RandomPng(11, 9, 0, 4, true, true, random),
         PngChunk("gAMA", BigEndian(250000)) + PngChunk("sBIT", "\2"s), PngChunk("bKGD", "\0\x0F"s)},
        {"4-bit palette with alphas", RandomPng(11, 9, 3, 4, false, true, random),
         PngChunk("gAMA", BigEndian(20000)) + PngChunk("sBIT", "\3\3\3"s), PngChunk("bKGD", "\1"s)},
        {"an animation", RandomPng(11, 9, 6, 8, false, false, random), PngChunk("acTL", BigEndian(2) + BigEndian(0)),
         frameControl(0),
         frameControl(1) + PngChunk("fdAT", BigEndian(2) + Compressed(std::string((1 + 11 * 4) * 9, '\0')))},
    };
    constexpr std::size_t kHeaderEnd = 8 + 25;  // the signature and the header chunk
    constexpr std::size_t kEndChunk = 12;
    for (const auto& [name, png, first, latest, after] : shapes) {
        SCOPED_TRACE(name);
        std::string file = PngFile(png);
        file.insert(file.size() - kEndChunk, after);
        file.insert(file.find("IDAT") - sizeof(std::uint32_t), latest);
        file.insert(kHeaderEnd, first);
        EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("described.png"), file))), PixelsOfPng(png));
        EXPECT_EQ(PixelsOf(ReadPicture(test::WriteFile(ScratchPath("trailing.png"), file + "after the end"))),
                  PixelsOfPng(png));
    }
}

// `chunk` put right before the first chunk of type `next`.
std::string WithChunkBefore(std::string file, const std::string& next, const std::string& chunk) {
    return file.insert(file.find(next) - sizeof(std::uint32_t), chunk);
}

// The alphas of a transparency chunk are the picture's, or the file is refused: never shown opaque without a word.
// Alphas past the palette's end belong to no colour. A chunk that changes no sample and holds what it may not, under
// a right check sum, is passed over.
TEST_F(Decoding, APngTransparencyChunkGivesItsAlphasOrTheFileIsRefused) {
    std::mt19937 random(7);
    struct Case {
        std::string name;
        std::string file;
        std::optional<std::vector<std::uint32_t>> pixels;  // none when the file is refused
    };
    std::vector<Case> cases;
    for (const auto [colourType, depth] : {tPngForm{0, 2}, tPngForm{0, 8}, tPngForm{0, 16}, tPngForm{2, 8},
                                           tPngForm{2, 16}, tPngForm{3, 4}, tPngForm{3, 8}}) {
        const std::string form = "colour type " + std::to_string(colourType) + ", " + std::to_string(depth) + " bits";
        const tPng png = RandomPng(7, 5, colourType, depth, false, true, random);
        tPng opaque = png;
        opaque.alphas.clear();
        const std::string plain = PngFile(opaque);
        const std::string chunk = PngChunk("tRNS", png.alphas);
        std::string badSum = chunk;
        badSum.back() = static_cast<char>(badSum.back() ^ 1);
        const std::string twice = WithChunkBefore(WithChunkBefore(plain, "IDAT", chunk), "IDAT", chunk);
        cases.push_back({form, WithChunkBefore(plain, "IDAT", chunk), PixelsOfPng(png)});
        cases.push_back({form + ", a wrong check sum", WithChunkBefore(plain, "IDAT", badSum), {}});
        cases.push_back({form + ", after the pixels", WithChunkBefore(plain, "IEND", chunk), {}});
        cases.push_back({form + ", twice", twice, {}});
        cases.push_back(
            {form + ", bad gamma", WithChunkBefore(plain, "IDAT", PngChunk("gAMA", "\1") + chunk), PixelsOfPng(png)});
        if (colourType == 3) {
            tPng every = png;  // an alpha for every entry and one more
            every.alphas.resize(png.palette.size() / 3 + 1, '\x5A');
            cases.push_back({form + ", one alpha past the palette", PngFile(every), PixelsOfPng(every)});
            every.alphas.resize(300, '\x5A');
            cases.push_back({form + ", 300 alphas", PngFile(every), PixelsOfPng(every)});
            cases.push_back({form + ", before the palette", WithChunkBefore(plain, "PLTE", chunk), {}});
            continue;
        }
        for (const std::string& alphas : {png.alphas + '\0', png.alphas.substr(1)}) {
            cases.push_back({form + ", of " + std::to_string(alphas.size()) + " bytes",
                             WithChunkBefore(plain, "IDAT", PngChunk("tRNS", alphas)),
                             {}});
        }
    }
    for (const auto [colourType, depth] : {tPngForm{4, 8}, tPngForm{6, 16}}) {
        const std::string plain = PngFile(RandomPng(7, 5, colourType, depth, false, false, random));
        cases.push_back({"colour type " + std::to_string(colourType) + " with its own alphas",
                         WithChunkBefore(plain, "IDAT", PngChunk("tRNS", std::string(colourType == 4 ? 2 : 6, '\0'))),
                         {}});
    }
    for (const auto& [name, file, pixels] : cases) {
        SCOPED_TRACE(name);
        const std::string path = test::WriteFile(ScratchPath("alphas.png"), file);
        if (pixels) {
            EXPECT_EQ(PixelsOf(ReadPicture(path)), *pixels);
        } else {
            EXPECT_EQ(EngineErrorOf([&] { ReadPicture(path); }).text, kDamagedPicture);
        }
    }
}

// The compressed rows as pixel chunks cut at `cuts`, which count from the end when negative.
std::string PixelChunks(const std::string& compressed, const std::vector<int>& cuts) {
    std::string chunks;
    std::size_t from = 0;
    for (const int cut : cuts) {
        const std::size_t to = cut < 0 ? compressed.size() + cut : static_cast<std::size_t>(cut);
        chunks += PngChunk("IDAT", compressed.substr(from, to - from));
        from = to;
    }
    return chunks + PngChunk("IDAT", compressed.substr(from));
}

// A chunk whose check sum fails is damage whatever its name: critical or ancillary, known or not. One bit flipped in a
// name makes another chunk of it, often an unknown one, which hid a transparency chunk. Under a right check sum, an
// unknown chunk is passed over.
TEST_F(Decoding, APngChunkWhoseCheckSumFailsIsRefusedWhateverItsName) {
    std::mt19937 random(11);
    struct Shape {
        std::string name;
        tPng png;
        std::vector<int> cuts;  // of the compressed rows into pixel chunks
    };
    const Shape shapes[] = {
        {"4-bit palette with alphas", RandomPng(9, 7, 3, 4, false, true, random), {}},
        {"16-bit grey with a transparent grey, interlaced", RandomPng(9, 7, 0, 16, true, true, random), {20, -6}},
        {"8-bit colour and alpha", RandomPng(9, 7, 6, 8, false, false, random), {-4}},
        {"1-bit grey, interlaced", RandomPng(9, 7, 0, 1, true, false, random), {}},
    };
    constexpr std::size_t kSignatureBytes = 8;
    for (const auto& [name, png, cuts] : shapes) {
        SCOPED_TRACE(name);
        std::string file = PngFile(png, PixelChunks(Compressed(PngRows(png)), cuts));
        file.insert(file.find("IDAT") - 4, PngChunk("gAMA", BigEndian(45455)) + PngChunk("prVt", "private"));
        file.insert(file.size() - 12, PngChunk("tEXt", "Comment\0after"s) + PngChunk("tIME", "\7\xE9\1\2\3\4\5"s));
        ASSERT_EQ(PixelsOf(ReadBytes("png", file)), PixelsOfPng(png));
        for (std::size_t at = kSignatureBytes; at < file.size();) {
            std::size_t length = 0;
            for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<std::uint8_t>(file[at + i]);
            const std::string type = file.substr(at + 4, 4);
            // Each bit of the name, the first and last byte of the data, and the check sum.
            std::vector<std::size_t> bits;
            for (std::size_t bit = 32; bit < 64; ++bit) bits.push_back(bit);
            if (length > 0) {
                for (std::size_t bit = 0; bit < 8; ++bit)
                    bits.push_back(64 + bit), bits.push_back(56 + 8 * length + bit);
            }
            for (std::size_t bit = 0; bit < 32; bit += 7) bits.push_back(64 + 8 * length + bit);
            for (const std::size_t bit : bits) {
                std::string flipped = file;
                flipped[at + bit / 8] = static_cast<char>(flipped[at + bit / 8] ^ 1 << bit % 8);
                EXPECT_EQ(EngineErrorOf([&] { ReadBytes("png", flipped); }).text, kDamagedPicture)
                    << type << ", bit " << bit;
            }
            at += 12 + length;
        }
    }
    // Renamed with its check sum made good, a transparency chunk is one that no reader knows, and the picture is
    // opaque.
    tPng png = RandomPng(9, 7, 3, 8, false, true, random);
    const std::string alphas = std::exchange(png.alphas, "");
    const std::string renamed = WithChunkBefore(PngFile(png), "IDAT", PngChunk("tRNs", alphas));
    EXPECT_EQ(PixelsOf(ReadBytes("png", renamed)), PixelsOfPng(png));
    // What follows the end marker is not the file's: a chunk there whose check sum fails changes nothing.
    std::string followed = PngFile(png) + PngChunk("fdAT", "\0\0\0\1frame"s);
    followed.back() = static_cast<char>(followed.back() ^ 1);
    EXPECT_EQ(PixelsOf(ReadBytes("png", followed)), PixelsOfPng(png));
}

// Compressed data that go on a little past the last row and end soundly, in the last chunk of pixels or in later ones,
// leave the rows before them the picture; data after the stream's end are passed over.
TEST_F(Decoding, APngWhoseDataGoOnPastTheLastRowGivesItsRows) {
    std::mt19937 random(8);
    const std::string more(200'000, '\0');
    const auto split = [](const std::string& compressed, std::size_t parts) {
        std::string chunks;
        const std::size_t size = compressed.size() / parts + 1;
        for (std::size_t at = 0; at < compressed.size(); at += size)
            chunks += PngChunk("IDAT", compressed.substr(at, size));
        return chunks;
    };
    for (const auto [colourType, depth] : {tPngForm{6, 8}, tPngForm{0, 1}, tPngForm{2, 16}, tPngForm{3, 8}}) {
        for (const bool interlaced : {false, true}) {
            const tPng png = RandomPng(9, 7, colourType, depth, interlaced, false, random);
            const std::string rows = PngRows(png);
            std::string garbage;
            for (int i = 0; i < 50; ++i) garbage += PngChunk("IDAT", "not compressed data");
            const std::pair<std::string, std::string> shapes[] = {
                {"in one chunk", PngChunk("IDAT", Compressed(rows + more))},
                {"in a later chunk", PngChunk("IDAT", Compressed(rows)) + PngChunk("IDAT", Compressed(more))},
                {"over many chunks", split(Compressed(rows + more), 40)},
                {"and chunks of other data after", PngChunk("IDAT", Compressed(rows + more)) + garbage},
            };
            for (const auto& [name, chunks] : shapes) {
                SCOPED_TRACE("colour type " + std::to_string(colourType) + (interlaced ? ", interlaced, " : ", ") +
                             name);
                const std::string path = test::WriteFile(ScratchPath("more.png"), PngFile(png, chunks));
                EXPECT_EQ(PixelsOf(ReadPicture(path)), PixelsOfPng(png));
            }
            // Data that end a row early are damage.
            const std::string cut = PngChunk("IDAT", Compressed(rows.substr(0, rows.size() - 1)));
            const std::string path = test::WriteFile(ScratchPath("short.png"), PngFile(png, cut));
            EXPECT_EQ(EngineErrorOf([&] { ReadPicture(path); }).text, kDamagedPicture);
        }
    }
}

// The rows compressed and flushed to a whole byte, without the stream's last block and its check.
std::string Flushed(const std::string& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    std::string flushed(compressBound(bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(flushed.data());
    stream.avail_out = static_cast<uInt>(flushed.size());
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
    flushed.resize(stream.total_out);
    deflateEnd(&stream);
    return flushed;
}

// A last block of fixed codes: its header, then `codes` as (code, bits), each from its first bit on, or, with a
// negative length, as a number of that many bits from its lowest bit on.
std::string LastFixedBlock(const std::vector<std::pair<std::uint32_t, int>>& codes) {
    std::string bytes;
    int used = 0;
    const auto put = [&](std::uint32_t bit) {
        if (used % 8 == 0) bytes += '\0';
        bytes.back() = static_cast<char>(bytes.back() | bit << (used++ % 8));
    };
    put(1), put(1), put(0);  // the last block, of fixed codes
    for (const auto& [code, bits] : codes) {
        for (int i = 0; i < std::abs(bits); ++i) put(bits > 0 ? code >> (bits - 1 - i) & 1 : code >> i & 1);
    }
    return bytes;
}

// The stream is followed to its end, wherever the encoder split its chunks: a wrong check, a code that makes no sense
// in its last block, or data that go on past the rows and give more than 1 MiB or never end, are damage. A stream that
// ends soundly, also a little after its rows or after empty blocks, gives its rows.
TEST_F(Decoding, APngStreamIsCheckedToItsEndWhereverItLies) {
    std::mt19937 random(10);
    std::string noise((1 << 20) + 4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    for (const auto [colourType, depth] : {tPngForm{6, 8}, tPngForm{0, 1}, tPngForm{2, 16}, tPngForm{3, 8}}) {
        for (const bool interlaced : {false, true}) {
            const tPng png = RandomPng(9, 7, colourType, depth, interlaced, false, random);
            const std::string rows = PngRows(png);
            const std::string whole = Compressed(rows);
            std::string wrongCheck = whole;
            wrongCheck.back() = static_cast<char>(wrongCheck.back() ^ 1);
            const std::string flushed = Flushed(rows);
            const int last = static_cast<int>(flushed.size());
            std::string emptyBlocks;
            for (int i = 0; i < 2000; ++i) emptyBlocks += "\0\0\0\xFF\xFF"s;
            const std::string check = whole.substr(whole.size() - 4);
            const int size = static_cast<int>(whole.size());
            std::vector<int> fives;
            for (int at = 5; at < size; at += 5) fives.push_back(at);
            const std::tuple<std::string, std::string, std::vector<int>> damaged[] = {
                {"a wrong check", wrongCheck, {}},
                {"a wrong check in a later chunk", wrongCheck, {-4}},
                {"a wrong check over two later chunks", wrongCheck, {-7, -2}},
                {"a wrong check after an empty chunk", wrongCheck, {-4, -4}},
                {"a wrong check, in chunks of 5 bytes", wrongCheck, fives},
                {"an invalid distance code", flushed + LastFixedBlock({{1, 7}, {30, 5}}), {last}},
                {"a distance past the start", flushed + LastFixedBlock({{1, 7}, {29, 5}, {0x1FFF, -13}}), {last}},
                {"an invalid length code", flushed + LastFixedBlock({{0xC6, 8}}), {}},
                {"no end", flushed, {}},
                {"data past the rows and no end", Flushed(rows + noise.substr(0, 100)), {last}},
                {"data past the rows that end late", Compressed(rows + noise), {last}},
                {"zeros past the rows that end late", Compressed(rows + std::string(4 << 20, '\0')), {last}},
            };
            for (const auto& [name, compressed, cuts] : damaged) {
                SCOPED_TRACE("colour type " + std::to_string(colourType) + (interlaced ? ", interlaced, " : ", ") +
                             name);
                EXPECT_EQ(EngineErrorOf([&] { ReadBytes("png", PngFile(png, PixelChunks(compressed, cuts))); }).text,
                          kDamagedPicture);
            }
            const std::tuple<std::string, std::string, std::vector<int>> sound[] = {
                {"whole", whole, {}},
                {"its check in a later chunk", whole, {-4}},
                {"its check over two later chunks", whole, {-7, -2}},
                {"empty chunks first, among them and last", whole, {0, -4, -4, size}},
                {"in chunks of 5 bytes", whole, fives},
                {"an empty last block", flushed + "\3\0"s + check, {last}},
                {"empty blocks past the rows", flushed + emptyBlocks + "\3\0"s + check, {}},
                {"empty blocks past the rows, and bytes past the end",
                 flushed + emptyBlocks + "\3\0"s + check + "x",
                 {last}},
                {"data past the rows that end soon", Compressed(rows + noise.substr(0, 4000)), {last}},
            };
            for (const auto& [name, compressed, cuts] : sound) {
                SCOPED_TRACE("colour type " + std::to_string(colourType) + (interlaced ? ", interlaced, " : ", ") +
                             name);
                EXPECT_EQ(PixelsOf(ReadBytes("png", PngFile(png, PixelChunks(compressed, cuts)))), PixelsOfPng(png));
            }
            // Every bit of the stream's last bytes flipped, with the check sums of the chunks made good: the file is
            // refused, or the flip changed nothing that the stream means.
            for (const std::vector<int>& cuts : {std::vector<int>{}, std::vector<int>{-6}, std::vector<int>{-3}}) {
                for (std::size_t at = whole.size() - 12; at < whole.size(); ++at) {
                    for (int bit = 0; bit < 8; ++bit) {
                        std::string flipped = whole;
                        flipped[at] = static_cast<char>(flipped[at] ^ 1 << bit);
                        const test::EngineError error = EngineErrorOf([&] {
                            const cBitmap picture = ReadBytes("png", PngFile(png, PixelChunks(flipped, cuts)));
                            EXPECT_EQ(PixelsOf(picture), PixelsOfPng(png)) << "byte " << at << ", bit " << bit;
                        });
                        if (error.id != test::EngineError::kNone) {
                            EXPECT_EQ(error.text, kDamagedPicture);
                        } else {
                            // A flip in the check itself is always found.
                            EXPECT_LT(at, whole.size() - 4) << "bit " << bit;
                        }
                    }
                }
            }
        }
    }
}

// Deflate gives at most 1032 bytes for one, so a header that claims more rows than its data can hold is refused before
// anything the size of the picture is allocated. A picture that compresses nearly that well is read.
TEST_F(Decoding, APngThatClaimsMoreRowsThanItsDataHoldIsRefusedFirst) {
    const std::string png = test::ReadFile(test::WritePicture(ScratchPath("a.png"), 1, 1, {kRed}));
    for (const char interlaced : {'\0', '\1'}) {
        const std::string ihdr = BigEndian(8192) + BigEndian(4096) + "\x08\6\0\0"s + interlaced;
        const std::string claim = png.substr(0, 8) + PngChunk("IHDR", ihdr) +
                                  PngChunk("IDAT", Compressed("\0\1\2\3\4"s)) + PngChunk("IEND", "");
        ASSERT_LT(claim.size(), 100U);
        const std::string path = test::WriteFile(ScratchPath("claim.png"), claim);
        EXPECT_EQ(EngineErrorOf([&] { ReadPicture(path); }).text, kDamagedPicture);
        const Cost cost = CostOfReading(path);
        EXPECT_TRUE(cost.raised);
        EXPECT_LT(cost.kilobytes, 16 * 1024) << "interlaced " << int{interlaced};
    }
    for (const bool interlaced : {false, true}) {
        for (const auto [colourType, depth] : {tPngForm{0, 8}, tPngForm{6, 16}}) {
            SCOPED_TRACE("colour type " + std::to_string(colourType) + (interlaced ? ", interlaced" : ""));
            const tPng zeros{1024,  1024,       colourType,
                             depth, interlaced, std::vector<std::uint16_t>(1024 * 1024 * ChannelsOf(colourType), 0)};
            const std::string rows = PngRows(zeros);
            const std::string file = PngFile(zeros);
            EXPECT_GT(rows.size(), 1000 * (file.size() - 57)) << "the data are not packed tightly enough to show it";
            const cBitmap picture = ReadPicture(test::WriteFile(ScratchPath("zeros.png"), file));
            EXPECT_EQ(PixelsOf(picture), PixelsOfPng(zeros));
        }
    }
}

// Run-length codes that stop before the last row, and a GIF frame whose data stop before its last pixel, are refused
// before anything the size of the picture is made. Codes that skip on to the last row give a whole picture, however
// few they are: what they skip is transparent.
TEST_F(Decoding, ABmpOrGifThatClaimsMorePixelsThanItsDataGiveIsRefusedFirst) {
    const std::string claims[][2] = {
        {"bmp", SizedBmp(8192, 4096, 8, 1, kBmpPalette, 2, "")},
        {"bmp", SizedBmp(8192, 4096, 8, 1, kBmpPalette, 2, "\2\1\0\1"s)},
        {"bmp", SizedBmp(8192, 4096, 4, 2, kBmpPalette, 2, "\2\x11\0\0\0\1"s)},
        {"gif", GifScreen(8192, 4096, 0) + GifImage({0, 0, 8192, 4096, {0, 1}}) + ';'},
    };
    for (const auto& [extension, file] : claims) {
        SCOPED_TRACE(extension + " of " + std::to_string(file.size()) + " bytes");
        const std::string path = test::WriteFile(ScratchPath("claim." + extension), file);
        EXPECT_EQ(EngineErrorOf([&] { ReadPicture(path); }).text, kDamagedPicture);
        const Cost cost = CostOfReading(path);
        EXPECT_TRUE(cost.raised);
        EXPECT_LT(cost.kilobytes, 16 * 1024);
    }
    const std::string skips = "\0\2\0\xFF\0\2\0\xFF\0\2\0\x59\4\1\0\1"s;  // to the top row, then four of red
    std::vector<std::uint32_t> pixels(4 * 600, 0);
    std::fill_n(pixels.begin(), 4, kRed);
    EXPECT_EQ(PixelsOf(ReadBytes("bmp", SizedBmp(4, 600, 8, 1, kBmpPalette, 2, skips))), pixels);
}

// Every PNG that is refused says why in one of two ways.
TEST_F(Decoding, ARefusedPngSaysItIsDamagedOrTooLarge) {
    std::mt19937 random(9);
    const std::string whole = PngFile(RandomPng(9, 7, 2, 8, false, false, random));
    const auto changed = [&](std::size_t at) {
        std::string file = whole;
        file[at] = static_cast<char>(file[at] ^ 0x40);
        return file;
    };
    const std::pair<std::string, std::string> damaged[] = {
        {"cut in its pixels", whole.substr(0, whole.find("IDAT") + 20)},
        {"cut before its end", whole.substr(0, whole.size() - 1)},
        {"a header of another depth", changed(8 + 8 + 8)},
        {"a wrong check sum on the header", changed(8 + 8 + 13)},
        {"a byte of its pixels changed", changed(whole.find("IDAT") + 10)},
        {"no pixels", WithChunkBefore(whole, "IDAT", PngChunk("IEND", ""))},
    };
    for (const auto& [name, file] : damaged) {
        const std::string path = test::WriteFile(ScratchPath("refused.png"), file);
        EXPECT_EQ(EngineErrorOf([&] { ReadPicture(path); }).text, kDamagedPicture) << name;
    }
    const std::string wide = whole.substr(0, 8) +
                             PngChunk("IHDR", BigEndian(8192) + BigEndian(4097) + "\x08\6\0\0\0"s) +
                             whole.substr(8 + 25);
    EXPECT_EQ(EngineErrorOf([&] { ReadPicture(test::WriteFile(ScratchPath("wide.png"), wide)); }).text,
              kTooLargePicture);
}

// The two clips of each format that damage is tried on: red, then blue; and eight frames of red, green and blue. Other
// sizes have frames of their own.
struct DamagedClip {
    std::string extension;
    int width;
    int height;
    std::vector<std::uint32_t> frames = {};
};
const std::vector<std::uint32_t> kRedThenBlue = {kRed, kBlue, kBlue};
const std::vector<std::uint32_t> kEightFrames = {kRed, kGreen, kBlue, kGreen, kRed, kGreen, kBlue, kGreen};

std::string WriteDamagedClip(const DamagedClip& clip) {
    const auto& frames = !clip.frames.empty() ? clip.frames : clip.width == 48 ? kRedThenBlue : kEightFrames;
    return test::ReadFile(test::WriteClip(ScratchPath("a." + clip.extension), clip.width, clip.height, frames));
}

// Each cut gives an error or the first frame whole: not one patched up by the decoder, nor a later one in its place.
TEST_F(Decoding, ACutClipGivesTheWholeFirstFrameOrAnError) {
    for (const std::string extension : {"mpg", "mov", "wmv", "rm"}) {
        for (const auto& [width, height] : {std::pair{48, 32}, std::pair{64, 48}}) {
            const DamagedClip shape{extension, width, height};
            const std::string clip = WriteDamagedClip(shape);
            const auto first = PixelsOf(FirstFrame(ScratchPath("a." + extension)));
            ASSERT_PRED2(test::LooksLike, first.front(), kRed);
            int frames = 0;
            for (std::size_t size = 16; size <= clip.size(); ++size) {
                const std::string path = test::WriteFile(ScratchPath("cut." + extension), clip.substr(0, size));
                cBitmap frame;
                if (EngineErrorOf([&] { frame = FirstFrame(path); }).id != test::EngineError::kNone) continue;
                ++frames;
                EXPECT_EQ(PixelsOf(frame), first) << extension << " of " << clip.size() << " bytes cut to " << size;
            }
            EXPECT_GT(frames, 0) << extension;
        }
    }
}

// A byte changed where the container or the codec states a picture's size, or so that the first picture is lost.
TEST_F(Decoding, AClipWhosePictureHasAnotherSizeOrIsNotTheFirstIsRefused) {
    const std::pair<DamagedClip, std::vector<std::size_t>> cases[] = {
        {{"mov", 48, 32}, {63}},
        {{"mov", 64, 48}, {61, 63}},
        {{"wmv", 64, 48}, {373}},
        {{"mpg", 48, 32}, {50, 63, 64, 65, 109}},
        {{"wmv", 48, 32}, {543, 545, 546, 547, 548, 550, 551, 552}},
        {{"rm", 48, 32}, {224, 225, 230}},
        // The start code of the first packet, which the demuxer then skips for the next pack's.
        {{"mpg", 320, 240, {kRed, kGreen, kBlue}}, {27, 28, 29, 30}},
        // The first chunk's offset in the sample table, which then runs past the media data.
        {{"mov", 16, 16, {kRed, kBlue}}, {860}},
    };
    for (const auto& [shape, places] : cases) {
        const std::string clip = WriteDamagedClip(shape);
        for (const std::size_t place : places) {
            std::string damaged = clip;
            damaged[place] ^= 0x55;
            const std::string path = test::WriteFile(ScratchPath("damaged." + shape.extension), damaged);
            EXPECT_THAT(EngineErrorOf([&] { FirstFrame(path); }).text, HasSubstr("cannot be decoded"))
                << shape.extension << " " << shape.width << " with byte " << place << " changed";
        }
    }
}

TEST_F(Decoding, ThreadsShareAnEngine) {
    const std::string paths[] = {test::WritePicture(ScratchPath("a.png"), 8, 8, {kRed}),
                                 test::WriteClip(ScratchPath("a.mpg"), 32, 32, {kRed})};
    std::array<std::jthread, 6> loaders;
    for (std::size_t i = 0; i < loaders.size(); ++i) {
        loaders[i] = std::jthread([&, i] {
            m_engine.MakeCurrent();
            EXPECT_PRED2(test::LooksLike, FirstFrame(paths[i % 2]).Pixels()[0], kRed);
        });
    }
    const cEngineSession another;
}

}  // namespace
