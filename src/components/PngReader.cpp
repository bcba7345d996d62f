// PNG through libpng, whose own transformations turn every colour type and bit depth, interlaced or not, into 8-bit
// BGRA, but for palettes. Sixteen-bit samples become the nearest 8-bit value; smaller ones are spread over the whole
// range. The library reports data that end early or do not unpack.

#include <png.h>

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

std::uint32_t BigEndianAt(ByteSpan file, std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
           file[at + 3];
}

// Walks the chunks to the end marker, so that the library never allocates for a chunk by a length that the file
// does not hold.
bool IsWhole(ByteSpan file) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t kFrameBytes = 12;  // length, type and check sum
    constexpr std::uint32_t kMostBytes = 0x7FFFFFFF;
    if (!platform::AsText(file).starts_with(kSignature)) return false;
    for (std::size_t at = kSignature.size(); at + kFrameBytes <= file.size();) {
        const std::uint32_t length = BigEndianAt(file, at);
        if (length > kMostBytes || length > file.size() - at - kFrameBytes) return false;
        if (platform::AsText(file.subspan(at + sizeof length, 4)) == "IEND") return true;
        at += kFrameBytes + length;
    }
    return false;
}

// What the library reads from. It calls back from C, so these throw nothing: a failure jumps back into the call
// that met it.
struct tSource {
    ByteSpan file;
    std::size_t at = 0;
};

void ReadFrom(png_structp png, png_bytep bytes, std::size_t count) {
    tSource& source = *static_cast<tSource*>(png_get_io_ptr(png));
    if (count > source.file.size() - source.at) png_error(png, "the file ends early");
    std::memcpy(bytes, source.file.data() + source.at, count);
    source.at += count;
}

void Stop(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// What the library warns about, it has mended or left out: an ancillary chunk with a wrong check sum, say.
void Ignore(png_structp, png_const_charp) {}

class cPng {
public:
    explicit cPng(ByteSpan file) : m_source{file} {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Stop, Ignore);
        if (m_png) m_info = png_create_info_struct(m_png);
        if (m_png) png_set_read_fn(m_png, &m_source, ReadFrom);
    }
    ~cPng() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    cPng(const cPng&) = delete;
    cPng& operator=(const cPng&) = delete;

    bool Created() const { return m_png && m_info; }

    // Reads up to the pixels. False when the file is damaged.
    bool ReadHeader() {
        if (setjmp(png_jmpbuf(m_png))) return false;
        // Text and a colour profile are unpacked or allocated by their declared sizes, and no picture of the stage
        // uses them.
        static constexpr png_byte kLeftOut[] = "tEXt\0zTXt\0iTXt\0iCCP";
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, kLeftOut, 4);
        // The limits are checked once the header is read, so that a picture that is too large is told from damage.
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_read_info(m_png, m_info);
        m_indexed = png_get_color_type(m_png, m_info) == PNG_COLOR_TYPE_PALETTE;
        return true;
    }

    std::uint32_t Width() const { return png_get_image_width(m_png, m_info); }
    std::uint32_t Height() const { return png_get_image_height(m_png, m_info); }

    bool Indexed() const { return m_indexed; }

    // Has every row come as one index a byte, or else as 8-bit BGRA, and gives the bytes of one. The library
    // allocates its buffers for a row here.
    std::optional<std::size_t> Transform() {
        if (setjmp(png_jmpbuf(m_png))) return std::nullopt;
        if (m_indexed) {
            png_set_packing(m_png);
        } else {
            png_set_expand(m_png);  // small greys to eight bits, a transparent colour to alpha
            png_set_scale_16(m_png);
            png_set_gray_to_rgb(m_png);
            png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
            png_set_bgr(m_png);
        }
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        return png_get_rowbytes(m_png, m_info);
    }

    // Reads every pass of the pixels into `rows`, and the chunks after them. False when the file is damaged.
    bool ReadImage(png_bytepp rows) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_read_image(m_png, rows);
        png_read_end(m_png, nullptr);
        return true;
    }

    // The palette's colours, with the alphas that the transparency chunk gives the first of them, or null when an
    // index lies past them. The library drops a chunk that gives more alphas than there are colours.
    std::optional<std::array<std::uint32_t, kMostEntries>> Colours(std::span<const std::uint8_t> indices) const {
        png_colorp palette = nullptr;
        int entries = 0;
        png_bytep alphas = nullptr;
        int transparent = 0;
        std::array<std::uint32_t, kMostEntries> colours{};
        if (png_get_PLTE(m_png, m_info, &palette, &entries) == 0) return std::nullopt;
        if (std::ranges::any_of(indices, [&](std::uint8_t index) { return index >= entries; })) return std::nullopt;
        if (png_get_tRNS(m_png, m_info, &alphas, &transparent, nullptr) == 0) transparent = 0;
        for (int i = 0; i < entries; ++i) {
            const std::uint32_t alpha = i < transparent ? alphas[i] : 0xFF;
            colours[i] = alpha << 24 | std::uint32_t{palette[i].red} << 16 | std::uint32_t{palette[i].green} << 8 |
                         palette[i].blue;
        }
        return colours;
    }

private:
    tSource m_source;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_indexed = false;
};

}  // namespace

void DecodePng(ByteSpan file, engine::IBitmap& picture) {
    if (!IsWhole(file)) FailDecoding(kDamaged);
    cPng png(file);
    if (!png.Created()) FailDecoding("there is not enough memory");
    if (!png.ReadHeader()) FailDecoding(kDamaged);
    const std::uint32_t width = png.Width();
    const std::uint32_t height = png.Height();
    // Sides are held to the library's own default limit, which keeps the rows that it allocates, at up to eight bytes
    // a pixel, small beside the picture.
    constexpr std::uint32_t kMostSide = 1'000'000;
    if (width > kMostSide || height > kMostSide || std::int64_t{width} * height > kMaxPixels) {
        FailDecoding("it is too large");
    }

    // Indices come one a byte and are turned into colours here, once each is known to lie in the palette: the library
    // would give one past it black, and its own count of the largest index passes over the last pixel of each row and
    // over 8-bit rows altogether.
    const std::size_t stride = std::size_t{width} * (png.Indexed() ? 1 : sizeof(std::uint32_t));
    if (png.Transform() != stride) FailDecoding(kDamaged);
    std::vector<std::uint8_t> samples(stride * height);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = samples.data() + y * stride;
    if (!png.ReadImage(rows.data())) FailDecoding(kDamaged);
    if (!png.Indexed()) return CopyRows(picture, width, height, samples.data(), static_cast<std::ptrdiff_t>(stride));

    const auto colours = png.Colours(samples);
    if (!colours) FailDecoding(kDamaged);
    // Every index lies in the palette by now, so the colours go straight into the picture and are held only once.
    picture.Resize(width, height);
    std::ranges::transform(samples, picture.Pixels().begin(), [&](std::uint8_t index) { return (*colours)[index]; });
}

}  // namespace components
