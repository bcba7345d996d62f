// A PNG written with libpng that is about as hard to read as a photograph, against which the picture benchmarks weigh
// what other files cost.
#pragma once

#include <png.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Writes a PNG into memory with libpng: the whole picture of `pixels` (RGBA, row after row), or, when `pixelData` is
// given, the header alone and those bytes as its one chunk of pixels.
class cPngWriter {
public:
    cPngWriter() : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        m_info = png_create_info_struct(m_png);
        png_set_write_fn(m_png, &m_file, Append, nullptr);
    }
    ~cPngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    std::string Picture(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t>& pixels) {
        if (setjmp(png_jmpbuf(m_png))) throw std::runtime_error("the PNG cannot be written");
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        for (std::uint32_t y = 0; y < height; ++y) png_write_row(m_png, pixels.data() + std::size_t{y} * width * 4);
        png_write_end(m_png, m_info);
        return m_file;
    }

    std::string Header(std::uint32_t width, std::uint32_t height, const std::string& pixelData) {
        if (setjmp(png_jmpbuf(m_png))) throw std::runtime_error("the PNG cannot be written");
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        png_write_chunk(m_png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(pixelData.data()), pixelData.size());
        png_write_chunk(m_png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return m_file;
    }

private:
    static void Append(png_structp png, png_bytep bytes, std::size_t count) {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
    }

    png_structp m_png;
    png_infop m_info = nullptr;
    std::string m_file;
};

// A picture of soft gradients and some noise, which compresses about as well as a photograph.
inline std::string Photograph(std::uint32_t width, std::uint32_t height) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &pixels[(std::size_t{y} * width + x) * 4];
            const std::uint32_t noise = random();
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width + (noise & 7));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height + (noise >> 3 & 7));
            pixel[2] = static_cast<std::uint8_t>((x + y) / 16 + (noise >> 6 & 7));
            pixel[3] = static_cast<std::uint8_t>(255 - (noise >> 9 & 3));
        }
    }
    return cPngWriter().Picture(width, height, pixels);
}

}  // namespace bench
