#pragma once

#include <engine/Bitmap.h>
#include <engine/Types.h>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string_view>

namespace engine {

// The optional parts of a decoder, as `I2DDecoder::Query` is asked for them.
enum class Capability : std::uint32_t {
    AudioVideo = 1,
    Finite = 2,
    Pause = 4,
    Repeat = 8,
    Seeking = 16,
    FrameControl = 32,
    SpeedControl = 64,
    FastSeeking = 128,
    ProgressiveDownload = 512,
    Buffering = 1024,
    Color = 2048,
};

class IAudioVideoDecoder {
public:
    virtual void SetMode(std::uint32_t mode) = 0;

protected:
    ~IAudioVideoDecoder() = default;
};

// The editor calls nothing of these.
class IFiniteDecoder;
class IPauseDecoder;
class IRepeatDecoder;
class ISeekingDecoder;
class IFrameControlDecoder;
class ISpeedControlDecoder;
class IFastSeekingDecoder;
class IProgressiveDownloadDecoder;
class IBufferingDecoder;
class IColorDecoder;

// Decodes a clip or a still picture: the objects of class 33. Failures raise engine errors.
class I2DDecoder : public IEngineObject {
public:
    // The two values only pass through. A request on `stop` makes this and later calls fail soon instead of waiting.
    virtual void Open(std::string_view path, std::uint32_t a, std::uint32_t b, std::stop_token stop) = 0;
    // The frame size, known once the decoder is open.
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    virtual void Start() = 0;
    // Makes `frame` the current frame, in 32 bits and at the decoder's size.
    virtual void Decode(IBitmap& frame) = 0;
    virtual void Stop() = 0;
    // The decoder's part with that capability, or null; `reserved` is 0.
    virtual void* Query(Capability capability, std::uint32_t reserved) = 0;
};

// Chooses, creates, opens and owns the current engine's decoder for a path: the one for its extension, else the one
// for its protocol, else the still-image decoder if a bitmap reader knows the extension. Raises error 96 for none.
class WVideoDecoder {
public:
    explicit WVideoDecoder(std::string_view path, std::uint32_t a = 0, std::uint32_t b = 0, std::stop_token stop = {});

    I2DDecoder* operator->() const { return m_decoder.get(); }
    I2DDecoder* Instance() const { return m_decoder.get(); }
    std::unique_ptr<I2DDecoder> Detach() { return std::move(m_decoder); }
    ObjectId ObjectID() const { return m_id; }

    auto* AudioVideoDecoder() const { return Part<IAudioVideoDecoder>(Capability::AudioVideo); }
    auto* FiniteDecoder() const { return Part<IFiniteDecoder>(Capability::Finite); }
    auto* PauseDecoder() const { return Part<IPauseDecoder>(Capability::Pause); }
    auto* RepeatDecoder() const { return Part<IRepeatDecoder>(Capability::Repeat); }
    auto* SeekingDecoder() const { return Part<ISeekingDecoder>(Capability::Seeking); }
    auto* FrameControlDecoder() const { return Part<IFrameControlDecoder>(Capability::FrameControl); }
    auto* SpeedControlDecoder() const { return Part<ISpeedControlDecoder>(Capability::SpeedControl); }
    auto* FastSeekingDecoder() const { return Part<IFastSeekingDecoder>(Capability::FastSeeking); }
    auto* ProgressiveDownloadDecoder() const {
        return Part<IProgressiveDownloadDecoder>(Capability::ProgressiveDownload);
    }
    auto* BufferingDecoder() const { return Part<IBufferingDecoder>(Capability::Buffering); }
    auto* ColorDecoder() const { return Part<IColorDecoder>(Capability::Color); }

private:
    template <class Interface>
    Interface* Part(Capability capability) const {
        return m_decoder ? static_cast<Interface*>(m_decoder->Query(capability, 0)) : nullptr;
    }

    ObjectId m_id;
    std::unique_ptr<I2DDecoder> m_decoder;
};

}  // namespace engine
