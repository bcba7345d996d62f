#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <support/media/Media.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QImage>

#include <cstring>
#include <map>
#include <stdexcept>

namespace test {
namespace {

void Require(bool condition, const std::string& path) {
    if (!condition) throw std::runtime_error("Cannot write " + path);
}

// Standard-definition video in the limited range.
void Fill(AVFrame& frame, std::uint32_t color) {
    const int r = qRed(color);
    const int g = qGreen(color);
    const int b = qBlue(color);
    const int planes[] = {16 + (66 * r + 129 * g + 25 * b + 128) / 256, (-38 * r - 74 * g + 112 * b + 32896) / 256,
                          (112 * r - 94 * g - 18 * b + 32896) / 256};
    for (int plane = 0; plane < 3; ++plane) {
        const std::size_t rows = plane == 0 ? frame.height : (frame.height + 1) / 2;
        std::memset(frame.data[plane], planes[plane], rows * frame.linesize[plane]);
    }
}

}  // namespace

std::string WritePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i) image.setPixel(i % width, i / width, pixels[i % pixels.size()]);
    Require(image.save(QString::fromStdString(path), nullptr, 100), path);
    return path;
}

std::string WriteClip(const std::string& path, int width, int height, const std::vector<std::uint32_t>& frames) {
    const std::map<std::string_view, AVCodecID> codecs = {{"mpg", AV_CODEC_ID_MPEG1VIDEO},
                                                          {"mov", AV_CODEC_ID_MPEG4},
                                                          {"wmv", AV_CODEC_ID_WMV2},
                                                          {"rm", AV_CODEC_ID_RV10}};
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder(codecs.at(platform::ExtensionOf(path)));
    AVFormatContext* file = nullptr;
    Require(avformat_alloc_output_context2(&file, nullptr, nullptr, path.c_str()) >= 0, path);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const platform::ScopeExit release([&] {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        avio_closep(&file->pb);
        avformat_free_context(file);
    });

    frame->width = encoder->width = width;
    frame->height = encoder->height = height;
    frame->format = encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    AVStream* stream = avformat_new_stream(file, nullptr);
    stream->time_base = encoder->time_base = {1, 25};
    Require(avcodec_open2(encoder, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0 &&
                avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
                avio_open(&file->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(file, nullptr) >= 0,
            path);

    const auto encode = [&](const AVFrame* next) {
        Require(avcodec_send_frame(encoder, next) >= 0, path);
        while (avcodec_receive_packet(encoder, packet) == 0) {
            packet->duration = 1;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            Require(av_interleaved_write_frame(file, packet) >= 0, path);
        }
    };
    frame->pts = 0;
    for (const std::uint32_t color : frames) {
        Require(av_frame_make_writable(frame) >= 0, path);
        Fill(*frame, color);
        encode(frame);
        ++frame->pts;
    }
    encode(nullptr);
    Require(av_write_trailer(file) >= 0, path);
    return path;
}

bool LooksLike(std::uint32_t pixel, std::uint32_t expected) {
    constexpr int kTolerance = 12;
    for (const int shift : {0, 8, 16, 24}) {
        if (std::abs(std::uint8_t(pixel >> shift) - std::uint8_t(expected >> shift)) > kTolerance) return false;
    }
    return true;
}

}  // namespace test
