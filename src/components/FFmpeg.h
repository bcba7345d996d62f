#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <engine/Bitmap.h>

#include <memory>
#include <new>
#include <optional>

// What the video decoders share of FFmpeg.

namespace components::ffmpeg {

// For the objects whose free function takes the address of the pointer.
template <class T, void (*Free)(T**)>
struct Deleter {
    void operator()(T* object) const { Free(&object); }
};
template <class T, void (*Free)(T**)>
using Owner = std::unique_ptr<T, Deleter<T, Free>>;

template <class T>
T* Allocated(T* object) {
    if (!object) throw std::bad_alloc();
    return object;
}

// Raises the engine error for a negative result.
void Check(int result);

// Keeps FFmpeg from writing to the terminal about every damaged file.
void Silence();

using Packet = Owner<AVPacket, av_packet_free>;

// What a container says of a stream before any of it is decoded. Zero and AV_NOPTS_VALUE stand for what it leaves
// open.
struct Declared {
    int width = 0;
    int height = 0;
    std::int64_t start = AV_NOPTS_VALUE;  // the time stamp of the first picture
};

// Decodes the first picture of one stream.
class FrameDecoder {
public:
    // `parameters` is null for a codec that needs none.
    FrameDecoder(AVCodecID id, const AVCodecParameters* parameters, const Declared& declared = {});

    // Takes one packet, or null at the end of the stream, and tells whether a picture came out and was stored. A
    // packet that cannot be decoded, or a picture that is damaged or is not the first to be shown, raises the engine
    // error. The packet's position is replaced by its number in the stream.
    bool Feed(AVPacket* packet, engine::IBitmap& picture);

private:
    void CheckFirstPacket(const AVPacket& packet) const;
    void CheckPicture(const AVFrame& frame) const;

    Owner<AVCodecContext, avcodec_free_context> m_context;
    Declared m_declared;
    std::int64_t m_packets = 0;
    std::optional<std::int64_t> m_firstTime;  // the earliest time stamp of the packets fed so far
};

}  // namespace components::ffmpeg
