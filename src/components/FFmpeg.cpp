#include "FFmpeg.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace ffmpeg {
namespace {

using Frame = Owner<AVFrame, av_frame_free>;
using Scaler = std::unique_ptr<SwsContext, decltype(&sws_freeContext)>;

// Without this every clip would be taken for standard-definition video in the limited range.
void UseColorsOf(const AVFrame& frame, SwsContext& scaler) {
    constexpr int kUnchanged = 1 << 16;
    const int* coefficients = sws_getCoefficients(frame.colorspace);
    sws_setColorspaceDetails(&scaler, coefficients, frame.color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0,
                             kUnchanged, kUnchanged);
}

void Store(const AVFrame& frame, engine::IBitmap& picture) {
    const Scaler scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                       frame.height, AV_PIX_FMT_RGB32,
                                       SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
                        sws_freeContext);
    if (!scaler) FailDecoding("its pixel format is unknown");
    UseColorsOf(frame, *scaler);

    // The scaler writes whole vectors, so it needs padded rows of its own.
    const Frame converted(Allocated(av_frame_alloc()));
    converted->format = AV_PIX_FMT_RGB32;
    converted->width = frame.width;
    converted->height = frame.height;
    Check(av_frame_get_buffer(converted.get(), 0));
    Check(sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, converted->data, converted->linesize));
    CopyRows(picture, frame.width, frame.height, converted->data[0], converted->linesize[0]);
}

}  // namespace

void Check(int result) {
    if (result >= 0) return;
    char reason[AV_ERROR_MAX_STRING_SIZE];
    FailDecoding(av_make_error_string(reason, sizeof reason, result));
}

void Silence() {
    static std::once_flag once;
    std::call_once(once, av_log_set_level, AV_LOG_QUIET);
}

FrameDecoder::FrameDecoder(AVCodecID id, const AVCodecParameters* parameters, const Declared& declared)
    : m_declared(declared) {
    Silence();
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) Check(AVERROR_DECODER_NOT_FOUND);
    m_context.reset(Allocated(avcodec_alloc_context3(codec)));
    if (parameters) Check(avcodec_parameters_to_context(m_context.get(), parameters));
    m_context->max_pixels = kMaxPixels;
    m_context->thread_count = 1;
    // No picture rather than a patched-up one: a damaged packet is an error. Concealment stays on because only the
    // concealing marks a picture whose blocks could not all be decoded, and such a picture is refused.
    m_context->err_recognition = AV_EF_EXPLODE;
    m_context->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
    Check(avcodec_open2(m_context.get(), codec, nullptr));
}

bool FrameDecoder::Feed(AVPacket* packet, engine::IBitmap& picture) {
    if (packet) {
        if (m_packets == 0) CheckFirstPacket(*packet);
        const std::int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (time != AV_NOPTS_VALUE) m_firstTime = std::min(m_firstTime.value_or(time), time);
        // The decoder gives a picture the position of the packet that begins it.
        packet->pos = m_packets++;
    }
    const Frame frame(Allocated(av_frame_alloc()));
    int result = avcodec_send_packet(m_context.get(), packet);
    if (result == 0) result = avcodec_receive_frame(m_context.get(), frame.get());
    // A packet that fails would leave its picture half made, and the decoder would hand that out later.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return false;
    Check(result);
    CheckPicture(*frame);
    Store(*frame, picture);
    return true;
}

// An MPEG picture header numbers the picture in its group, in the order they are shown, so the first picture of a clip
// has the number 0.
void FrameDecoder::CheckFirstPacket(const AVPacket& packet) const {
    const AVCodecID codec = m_context->codec_id;
    if (codec != AV_CODEC_ID_MPEG1VIDEO && codec != AV_CODEC_ID_MPEG2VIDEO) return;
    constexpr std::uint8_t kPictureStart[] = {0, 0, 1, 0};
    constexpr std::ptrdiff_t kNumberEnd = 6;
    const std::uint8_t* begin = packet.data;
    const std::uint8_t* end = begin + packet.size;
    const std::uint8_t* header = std::search(begin, end, std::begin(kPictureStart), std::end(kPictureStart));
    if (end - header < kNumberEnd || (header[4] << 2 | header[5] >> 6) != 0) FailDecoding(kDamaged);
}

void FrameDecoder::CheckPicture(const AVFrame& frame) const {
    if ((frame.flags & AV_FRAME_FLAG_CORRUPT) || frame.decode_error_flags != 0) FailDecoding(kDamaged);
    // Begun by a later packet: the decoder made nothing of the first.
    if (frame.pkt_pos != 0) FailDecoding(kDamaged);
    const auto agrees = [](int declared, int size) { return declared == 0 || declared == size; };
    if (!agrees(m_declared.width, frame.width) || !agrees(m_declared.height, frame.height)) FailDecoding(kDamaged);
    // The packets of the pictures before it could not be decoded, or never reached the decoder.
    const std::int64_t time = frame.best_effort_timestamp;
    if (time == AV_NOPTS_VALUE) return;
    if ((m_firstTime && time > *m_firstTime) || (m_declared.start != AV_NOPTS_VALUE && time > m_declared.start)) {
        FailDecoding(kDamaged);
    }
}

}  // namespace ffmpeg

}  // namespace components
