// PNG through libpng's progressive reader, whose own transformations turn every colour type and bit depth, interlaced
// or not, into 8-bit BGRA, but for palettes. Sixteen-bit samples become the nearest 8-bit value; smaller ones are
// spread over the whole range. The rows go straight into the picture's own pixels. The library reports data that end
// early or do not unpack, and stops unpacking once the last row is in, however long the compressed stream goes on.
// What it only warns about past the last row, a stream that fails or goes on there, is followed here to the end.

#include <platform/ScopeExit.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

constexpr std::size_t kMostEntries = 256;

enum class ColourType : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

std::uint32_t BigEndianAt(ByteSpan file, std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
           file[at + 3];
}

// What the walk over the chunks found.
struct tChunks {
    std::size_t size = 0;             // the bytes up to the end of the end marker
    std::uint64_t compressed = 0;     // the data of every pixel chunk
    std::vector<ByteSpan> pixelData;  // of each pixel chunk, in their order
    std::optional<ByteSpan> alphas;   // the transparency chunk's data
};

// A transparency chunk holds a grey's level, or red, green and blue, in sixteen bits each, or alphas of the palette's
// first entries after the palette. The alphas of entries past the palette's end belong to no colour and are left out;
// a chunk of any other shape is damage, since the library would drop it and show the picture opaque.
bool TransparencyFits(ColourType colours, std::size_t length, bool afterPalette) {
    switch (colours) {
        case ColourType::Grey: return length == 2;
        case ColourType::Rgb: return length == 6;
        case ColourType::Palette: return afterPalette;
        default: return false;  // the samples have an alpha of their own
    }
}

// Walks the chunks to the end marker, so that the library never allocates for a chunk by a length that the file
// does not hold, and checks the check sum of each: the library would pass over an ancillary or unknown chunk that
// fails it, and one bit flipped in a name makes any chunk unknown. The one chunk besides the critical ones that
// changes samples is checked further, since the library would drop it with a warning. Null when the file is damaged.
std::optional<tChunks> WalkChunks(ByteSpan file) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t kFrameBytes = 12;  // length, type and check sum
    constexpr std::uint32_t kMostBytes = 0x7FFFFFFF;
    constexpr std::size_t kColourTypeAt = 8 + 9;  // in the header chunk, after its length and type
    if (!platform::AsText(file).starts_with(kSignature)) return std::nullopt;
    tChunks chunks;
    std::optional<ColourType> colours;
    bool palette = false;
    bool pixels = false;
    for (std::size_t at = kSignature.size(); at + kFrameBytes <= file.size();) {
        const std::uint32_t length = BigEndianAt(file, at);
        if (length > kMostBytes || length > file.size() - at - kFrameBytes) return std::nullopt;
        const std::string_view type = platform::AsText(file.subspan(at + sizeof length, 4));
        const ByteSpan data = file.subspan(at + 8, length);
        const uLong sum = crc32(crc32(0, file.data() + at + 4, 4), data.data(), static_cast<uInt>(length));
        if (sum != BigEndianAt(file, at + 8 + length)) return std::nullopt;
        if (type == "IEND") {
            chunks.size = at + kFrameBytes + length;
            return chunks;
        }
        if (type == "IHDR" && at == kSignature.size() && length > kColourTypeAt - 8) {
            colours = static_cast<ColourType>(file[at + kColourTypeAt]);
        } else if (type == "PLTE") {
            palette = true;
        } else if (type == "IDAT") {
            pixels = true;
            chunks.compressed += length;
            chunks.pixelData.push_back(data);
        } else if (type == "tRNS") {
            if (pixels || chunks.alphas || !colours || !TransparencyFits(*colours, length, palette)) {
                return std::nullopt;
            }
            chunks.alphas = data;
        }
        at += kFrameBytes + length;
    }
    return std::nullopt;
}

// The bytes of filtered rows that a picture's data unpack to, over every pass of an interlaced one.
std::uint64_t FilteredBytes(std::uint32_t width, std::uint32_t height, int bitsPerPixel, bool interlaced) {
    const auto rowsOf = [&](std::uint64_t columns, std::uint64_t rows) {
        return columns == 0 ? 0 : rows * (1 + (columns * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return rowsOf(width, height);
    std::uint64_t bytes = 0;
    for (int pass = 0; pass < 7; ++pass) bytes += rowsOf(PNG_PASS_COLS(width, pass), PNG_PASS_ROWS(height, pass));
    return bytes;
}

// The rows of filtered data that the library unpacks, one for each row of each pass.
std::uint64_t FilteredRows(std::uint32_t width, std::uint32_t height, bool interlaced) {
    if (!interlaced) return height;
    std::uint64_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) rows += PNG_PASS_COLS(width, pass) == 0 ? 0 : PNG_PASS_ROWS(height, pass);
    return rows;
}

// Unpacks the data of the pixel chunks once more, into a small buffer that is thrown away, and tells whether the
// stream ends soundly: without an error, with its check, and before it gives more than 1 MiB past the `rows` bytes of
// filtered rows. A stream may go on a little past its rows, but one that gives more, or has not ended where the
// chunks do, is damaged, so that the cost of reading it follows the picture.
bool EndsSoundly(std::span<const ByteSpan> pixelData, std::uint64_t rows) {
    constexpr std::uint64_t kMostBytesAfterRows = std::uint64_t{1} << 20;
    constexpr std::size_t kScratchBytes = std::size_t{1} << 16;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    const platform::ScopeExit end([&] { inflateEnd(&stream); });
    std::vector<Bytef> scratch(kScratchBytes);
    for (const ByteSpan data : pixelData) {
        stream.next_in = const_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());  // a chunk holds less than 2 GiB
        while (stream.avail_in > 0) {
            stream.next_out = scratch.data();
            stream.avail_out = kScratchBytes;
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (stream.total_out > rows + kMostBytesAfterRows) return false;
            if (result == Z_STREAM_END) return stream.total_out >= rows;
            if (result != Z_OK) return false;
        }
    }
    return false;  // the chunks end before the stream does
}

enum class Outcome { Read, Damaged, TooLarge };

// The library calls back from C, so nothing here throws: a failure jumps back into the call that met it, and what
// the callbacks found is left in the members.
class cPng {
public:
    cPng(ByteSpan file, const tChunks& chunks) : m_file(file.first(chunks.size)), m_chunks(chunks) {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Stop, Warn);
        if (m_png) m_info = png_create_info_struct(m_png);
        if (m_png) png_set_progressive_read_fn(m_png, this, OnHeader, OnRow, OnEnd);
        // Every check sum has been taken already.
        if (m_png) png_set_crc_action(m_png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    }
    ~cPng() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    cPng(const cPng&) = delete;
    cPng& operator=(const cPng&) = delete;

    bool Created() const { return m_png && m_info; }

    // Reads up to the pixels and has the rows transformed.
    Outcome ReadHeader() {
        if (setjmp(png_jmpbuf(m_png))) return m_outcome == Outcome::Read ? Outcome::Damaged : m_outcome;
        // Text and a colour profile are unpacked or allocated by their declared sizes, and no picture of the stage
        // uses them.
        static constexpr png_byte kLeftOut[] = "tEXt\0zTXt\0iTXt\0iCCP";
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, kLeftOut, 4);
        // The limits are checked once the header is read, so that a picture that is too large is told from damage.
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_process_data(m_png, m_info, const_cast<png_bytep>(m_file.data()), m_file.size());
        return m_rest ? Outcome::Read : Outcome::Damaged;
    }

    std::uint32_t Width() const { return png_get_image_width(m_png, m_info); }
    std::uint32_t Height() const { return png_get_image_height(m_png, m_info); }

    // Every row comes as one index a byte, or else as 8-bit BGRA.
    bool Indexed() const { return m_indexed; }

    // Reads every pass of the pixels into rows that lie `stride` bytes apart from `rows` on, and the chunks after
    // them. False when the file is damaged or its data do not give every row. Where the library warned, the stream
    // may have gone on past the last row or failed there, and is followed to its end.
    bool ReadImage(std::uint8_t* rows, std::size_t stride) {
        m_rows = rows;
        m_stride = stride;
        m_warned = false;
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_process_data(m_png, m_info, const_cast<png_bytep>(m_file.data()) + (m_file.size() - *m_rest), *m_rest);
        return m_ended && m_rowsRead == FilteredRows(Width(), Height(), m_interlaced) &&
               (!m_warned || EndsSoundly(m_chunks.pixelData, m_filteredBytes));
    }

    // The palette's colours, with the alphas that the transparency chunk gives the first of them, or null when an
    // index lies past them.
    std::optional<std::array<std::uint32_t, kMostEntries>> Colours(std::span<const std::uint8_t> indices) const {
        png_colorp palette = nullptr;
        int entries = 0;
        std::array<std::uint32_t, kMostEntries> colours{};
        if (png_get_PLTE(m_png, m_info, &palette, &entries) == 0) return std::nullopt;
        if (std::ranges::any_of(indices, [&](std::uint8_t index) { return index >= entries; })) return std::nullopt;
        const ByteSpan alphas = m_chunks.alphas.value_or(ByteSpan{});
        for (int i = 0; i < entries; ++i) {
            const std::uint32_t alpha = static_cast<std::size_t>(i) < alphas.size() ? alphas[i] : 0xFF;
            colours[i] = alpha << 24 | std::uint32_t{palette[i].red} << 16 | std::uint32_t{palette[i].green} << 8 |
                         palette[i].blue;
        }
        return colours;
    }

private:
    static cPng& Of(png_structp png) { return *static_cast<cPng*>(png_get_progressive_ptr(png)); }

    static void Stop(png_structp png, png_const_charp) { png_longjmp(png, 1); }

    // What the library warns about, it has mended or left out: a chunk that changes no sample, or the compressed
    // data past the last row, which it stops unpacking there, also when they fail. So a warning has the stream
    // followed to its end.
    static void Warn(png_structp png, png_const_charp) { static_cast<cPng*>(png_get_error_ptr(png))->m_warned = true; }

    // Sides are held to the library's own default limit, which keeps the rows that it allocates, at up to eight bytes
    // a pixel, small beside the picture. Then the compressed data must be able to hold the rows: deflate gives at most
    // 1032 bytes for one. Both before the library allocates for a row, and before the picture is.
    static void OnHeader(png_structp png, png_infop info) {
        cPng& self = Of(png);
        constexpr std::uint32_t kMostSide = 1'000'000;
        constexpr std::uint64_t kMostExpansion = 1032;
        const std::uint32_t width = png_get_image_width(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        self.m_indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
        self.m_interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        if (width > kMostSide || height > kMostSide || std::int64_t{width} * height > kMaxPixels) {
            self.m_outcome = Outcome::TooLarge;
            png_longjmp(png, 1);
        }
        const int bitsPerPixel = png_get_channels(png, info) * png_get_bit_depth(png, info);
        self.m_filteredBytes = FilteredBytes(width, height, bitsPerPixel, self.m_interlaced);
        if (self.m_filteredBytes > self.m_chunks.compressed * kMostExpansion) png_longjmp(png, 1);
        if (self.m_indexed) {
            png_set_packing(png);
        } else {
            png_set_expand(png);  // small greys to eight bits, a transparent colour to alpha
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            png_set_bgr(png);
        }
        png_set_interlace_handling(png);
        png_set_read_user_transform_fn(png, CountRow);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != std::size_t{width} * (self.m_indexed ? 1 : sizeof(std::uint32_t))) {
            png_longjmp(png, 1);
        }
        // The picture is made before any row comes.
        self.m_rest = png_process_data_pause(png, 0);
    }

    // Called once for each row that the data unpack to, which tells a stream that ends early from a whole one.
    static void CountRow(png_structp png, png_row_infop, png_bytep) { ++Of(png).m_rowsRead; }

    static void OnRow(png_structp png, png_bytep row, png_uint_32 y, int) {
        cPng& self = Of(png);
        if (y >= self.Height()) png_longjmp(png, 1);
        png_progressive_combine_row(png, self.m_rows + y * self.m_stride, row);
    }

    static void OnEnd(png_structp png, png_infop) { Of(png).m_ended = true; }

    ByteSpan m_file;
    const tChunks& m_chunks;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_indexed = false;
    bool m_interlaced = false;
    std::uint64_t m_filteredBytes = 0;
    Outcome m_outcome = Outcome::Read;
    std::optional<std::size_t> m_rest;  // the bytes after the header, once it is read
    std::uint8_t* m_rows = nullptr;
    std::size_t m_stride = 0;
    std::uint64_t m_rowsRead = 0;
    bool m_ended = false;
    bool m_warned = false;  // whether the library warned while the pixels and the chunks after them were read
};

}  // namespace

void DecodePng(ByteSpan file, engine::IBitmap& picture) {
    const std::optional<tChunks> chunks = WalkChunks(file);
    if (!chunks) FailDecoding(kDamaged);
    cPng png(file, *chunks);
    if (!png.Created()) FailDecoding("there is not enough memory");
    switch (png.ReadHeader()) {
        case Outcome::Read: break;
        case Outcome::Damaged: FailDecoding(kDamaged);
        case Outcome::TooLarge: FailDecoding(kTooLarge);
    }
    const std::uint32_t width = png.Width();
    const std::size_t count = std::size_t{width} * png.Height();
    engine::cBitmap decoded = NewPicture(width, png.Height());
    if (!png.Indexed()) {
        if (!png.ReadImage(decoded.Bits(), width * sizeof(std::uint32_t))) FailDecoding(kDamaged);
        return Deliver(std::move(decoded), picture);
    }

    // Indices come one a byte, into the last quarter of the picture, and are turned into colours here, once each is
    // known to lie in the palette: the library would give one past it black, and its own count of the largest index
    // passes over the last pixel of each row and over 8-bit rows altogether. The colour of a pixel ends at most where
    // the index of the next begins, so the colours go from the first pixel on over the indices.
    std::uint8_t* const indices = decoded.Bits() + 3 * count;
    if (!png.ReadImage(indices, width)) FailDecoding(kDamaged);
    const auto colours = png.Colours({indices, count});
    if (!colours) FailDecoding(kDamaged);
    std::uint32_t* const pixels = decoded.Pixels().data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t colour = (*colours)[indices[i]];
        pixels[i] = colour;
    }
    Deliver(std::move(decoded), picture);
}

}  // namespace components
