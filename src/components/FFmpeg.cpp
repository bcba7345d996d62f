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

namespace {

// FFmpeg takes a file whose last packet stops short for a whole one and fills the rest with black, so the packets are
// first followed to the last pixel. An unpacked file is one packet of all the pixels. A picture of one byte a pixel
// that is not grey is read through a map of 256 colours, which FFmpeg fills with transparent black where the file's
// own map has none, so each index must lie in the file's map.
bool IsWholeTga(platform::ByteSpan file) {
    enum : std::size_t {
        kIdLengthAt = 0,
        kMapTypeAt = 1,
        kTypeAt = 2,
        kFirstColorAt = 3,
        kColorCountAt = 5,
        kColorBitsAt = 7,
        kWidthAt = 12,
        kHeightAt = 14,
        kPixelBitsAt = 16,
        kHeaderBytes = 18
    };
    constexpr std::uint8_t kPacked = 8;
    constexpr std::uint8_t kGrey = 3;
    constexpr std::uint8_t kRepeats = 0x80;
    if (file.size() < kHeaderBytes) return false;
    const auto number = [&](std::size_t at) { return file[at] | file[at + 1] << 8; };
    const auto bytesOf = [](std::size_t bits) { return (bits + 1) >> 3; };
    const std::size_t pixelBytes = bytesOf(file[kPixelBitsAt]);
    const bool mapped = file[kPixelBitsAt] == 8 && (file[kTypeAt] & ~kPacked) != kGrey;
    const int firstColor = number(kFirstColorAt);
    const int endColor = firstColor + (file[kMapTypeAt] != 0 ? number(kColorCountAt) : 0);
    const auto inMap = [&](std::size_t at, std::size_t count) {
        return !mapped || std::all_of(file.data() + at, file.data() + at + count,
                                      [&](std::uint8_t index) { return index >= firstColor && index < endColor; });
    };
    std::int64_t left = std::int64_t{number(kWidthAt)} * number(kHeightAt);
    std::size_t at = kHeaderBytes + file[kIdLengthAt] + number(kColorCountAt) * bytesOf(file[kColorBitsAt]);
    if (!(file[kTypeAt] & kPacked)) {
        return at <= file.size() && static_cast<std::uint64_t>(left) * pixelBytes <= file.size() - at &&
               inMap(at, static_cast<std::size_t>(left));
    }
    while (left > 0) {
        if (at >= file.size()) return false;
        const bool repeats = file[at] & kRepeats;
        const std::size_t count = (file[at] & ~kRepeats) + 1;
        const std::size_t next = at + 1 + (repeats ? 1 : count) * pixelBytes;
        if (next > file.size()) return false;
        if (!inMap(at + 1, repeats ? 1 : std::min<std::size_t>(count, left))) return false;
        at = next;
        left -= static_cast<std::int64_t>(count);
    }
    return true;
}

}  // namespace

// Not through Qt, whose plug-in refuses packed, grey and palette files and all that lack the footer.
void DecodeTga(platform::ByteSpan file, engine::IBitmap& picture) {
    if (!IsWholeTga(file)) FailDecoding(kDamaged);
    const ffmpeg::Packet packet(ffmpeg::Allocated(av_packet_alloc()));
    ffmpeg::Check(av_new_packet(packet.get(), static_cast<int>(file.size())));
    std::copy(file.begin(), file.end(), packet->data);
    if (!ffmpeg::FrameDecoder(AV_CODEC_ID_TARGA, nullptr).Feed(packet.get(), picture)) FailDecoding(kDamaged);
}

}  // namespace components
