#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <support/media/Media.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <QImage>

#include <cstring>
#include <map>
#include <optional>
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

// Silence, in frames of the encoder's size.
class cSoundTrack {
public:
    cSoundTrack(AVFormatContext& file, const std::string& path) : m_path(path) {
        const std::map<std::string_view, AVCodecID> codecs = {
            {"mpg", AV_CODEC_ID_MP2}, {"mov", AV_CODEC_ID_AAC}, {"wmv", AV_CODEC_ID_WMAV2}};
        const AVCodec* codec = avcodec_find_encoder(codecs.at(platform::ExtensionOf(path)));
        m_encoder = avcodec_alloc_context3(codec);
        m_encoder->sample_rate = 22050;
        m_encoder->sample_fmt = codec->sample_fmts[0];
        m_encoder->bit_rate = 64000;
        m_encoder->time_base = {1, m_encoder->sample_rate};
        av_channel_layout_default(&m_encoder->ch_layout, 1);
        if (file.oformat->flags & AVFMT_GLOBALHEADER) m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        m_stream = avformat_new_stream(&file, nullptr);
        m_stream->time_base = m_encoder->time_base;
        m_frame = av_frame_alloc();
        Require(avcodec_open2(m_encoder, codec, nullptr) >= 0 &&
                    avcodec_parameters_from_context(m_stream->codecpar, m_encoder) >= 0,
                path);
        m_frame->nb_samples = m_encoder->frame_size;
        m_frame->format = m_encoder->sample_fmt;
        m_frame->sample_rate = m_encoder->sample_rate;
        m_frame->pts = 0;
        Require(av_channel_layout_copy(&m_frame->ch_layout, &m_encoder->ch_layout) >= 0 &&
                    av_frame_get_buffer(m_frame, 0) >= 0,
                path);
        av_samples_set_silence(m_frame->data, 0, m_frame->nb_samples, 1, m_encoder->sample_fmt);
    }
    ~cSoundTrack() {
        av_frame_free(&m_frame);
        avcodec_free_context(&m_encoder);
    }
    cSoundTrack(const cSoundTrack&) = delete;
    cSoundTrack& operator=(const cSoundTrack&) = delete;

    // Encodes silence up to `time`, or the rest at the end.
    template <class Write>
    void Until(std::optional<std::int64_t> time, AVRational base, Write write) {
        while (time && av_compare_ts(m_frame->pts, m_encoder->time_base, *time, base) < 0) {
            Require(avcodec_send_frame(m_encoder, m_frame) >= 0, m_path);
            m_frame->pts += m_frame->nb_samples;
            write(*m_encoder, *m_stream);
        }
        if (!time) {
            Require(avcodec_send_frame(m_encoder, nullptr) >= 0, m_path);
            write(*m_encoder, *m_stream);
        }
    }

private:
    std::string m_path;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    AVFrame* m_frame = nullptr;
};

}  // namespace

std::string WritePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i) image.setPixel(i % width, i / width, pixels[i % pixels.size()]);
    Require(image.save(QString::fromStdString(path), nullptr, 100), path);
    return path;
}

std::string WriteClip(const std::string& path, int width, int height, const std::vector<std::uint32_t>& frames,
                      bool sound) {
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
                avcodec_parameters_from_context(stream->codecpar, encoder) >= 0,
            path);
    std::optional<cSoundTrack> soundTrack;
    if (sound) soundTrack.emplace(*file, path);
    Require(avio_open(&file->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(file, nullptr) >= 0,
            path);

    const auto write = [&](AVCodecContext& from, AVStream& to) {
        while (avcodec_receive_packet(&from, packet) == 0) {
            if (&from == encoder) packet->duration = 1;
            av_packet_rescale_ts(packet, from.time_base, to.time_base);
            packet->stream_index = to.index;
            Require(av_interleaved_write_frame(file, packet) >= 0, path);
        }
    };
    const auto encode = [&](const AVFrame* next) {
        Require(avcodec_send_frame(encoder, next) >= 0, path);
        write(*encoder, *stream);
        if (soundTrack) {
            soundTrack->Until(next ? std::optional(next->pts + 1) : std::nullopt, encoder->time_base, write);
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
