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

// 128 MiB of pixels, which is also Qt's limit for the other formats.
constexpr std::int64_t kMaxPixels = std::int64_t{32} << 20;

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

FrameDecoder::FrameDecoder(AVCodecID id, const AVCodecParameters* parameters) {
    Silence();
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) Check(AVERROR_DECODER_NOT_FOUND);
    m_context.reset(Allocated(avcodec_alloc_context3(codec)));
    if (parameters) Check(avcodec_parameters_to_context(m_context.get(), parameters));
    m_context->max_pixels = kMaxPixels;
    m_context->thread_count = 1;
    m_context->err_recognition = AV_EF_EXPLODE;  // no picture rather than a patched-up one
    Check(avcodec_open2(m_context.get(), codec, nullptr));
}

int FrameDecoder::Feed(const AVPacket* packet, engine::IBitmap& picture) {
    const Frame frame(Allocated(av_frame_alloc()));
    int result = avcodec_send_packet(m_context.get(), packet);
    if (result == 0) result = avcodec_receive_frame(m_context.get(), frame.get());
    if (result == 0) Store(*frame, picture);
    return result;
}

}  // namespace ffmpeg

// Not through Qt, whose plug-in refuses packed, grey and palette files and all that lack the footer.
void DecodeTga(platform::ByteSpan file, engine::IBitmap& picture) {
    const ffmpeg::Packet packet(ffmpeg::Allocated(av_packet_alloc()));
    ffmpeg::Check(av_new_packet(packet.get(), static_cast<int>(file.size())));
    std::copy(file.begin(), file.end(), packet->data);
    ffmpeg::Check(ffmpeg::FrameDecoder(AV_CODEC_ID_TARGA, nullptr).Feed(packet.get(), picture));
}

}  // namespace components
