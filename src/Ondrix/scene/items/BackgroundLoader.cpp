#include "scene/items/BackgroundLoader.h"

#include <Mordane/Exception.h>
#include <engine/Error.h>
#include <engine/VideoDecoder.h>
#include <platform/Window.h>

#include <condition_variable>

#include "Errors.h"
#include "scene/SceneEngine.h"

namespace {

constexpr std::uint32_t kAudioVideoMode = 1;

// A decoder that plays in real time needs a moment after it is started, and before it is stopped.
void LetDecoderSettle(const std::stop_token& stop) {
    constexpr std::chrono::milliseconds kSettlingTime(300);
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, kSettlingTime, [] { return false; });
}

void DecodeFirstFrame(const std::string& path, const std::stop_token& stop,
                      const std::function<void(engine::cBitmap)>& onFrame) {
    if (path.empty()) WmxThrow(errors::BackgroundHasNoFile);
    const engine::WVideoDecoder decoder(path, 0, 0, stop);
    engine::cBitmap frame(decoder->Width(), decoder->Height(), false);
    if (engine::IAudioVideoDecoder* part = decoder.AudioVideoDecoder()) part->SetMode(kAudioVideoMode);
    decoder->Start();
    LetDecoderSettle(stop);
    if (!stop.stop_requested()) {
        decoder->Decode(frame);
        onFrame(std::move(frame));
        LetDecoderSettle(stop);
    }
    decoder->Stop();
}

// The text of whatever `work` throws; empty when it succeeds.
template <class Work>
std::string FailureOf(Work work) {
    try {
        work();
        return {};
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
        return CWmxException(errors::BackgroundUnreadable, {error->Text()}).what();
    } catch (const CWmxException& error) {
        if (error.Message()) return error.what();
    } catch (const std::exception& error) {
        return CWmxException(errors::BackgroundUnreadable, {error.what()}).what();
    } catch (...) {
        // Nothing may leave a thread; it is reported below.
    }
    return CWmxException(errors::BackgroundUnexpected, {}).what();
}

// A load is retired on the user-interface thread, so the tests of `stop` that run there cannot race with that.
void LoadBackground(HWND window, const std::string& path, const CBackgroundLoader::tReceiver& receiver,
                    const std::stop_token& stop) {
    const auto postFrame = [&](engine::cBitmap frame) {
        const auto shared = std::make_shared<engine::cBitmap>(std::move(frame));
        platform::PostCall(window, [stop, receiver, shared] {
            if (!stop.stop_requested()) receiver.onFrame(std::move(*shared));
        });
    };
    const std::string error = FailureOf([&] { DecodeFirstFrame(path, stop, postFrame); });
    platform::PostCall(window, [stop, receiver, error] {
        if (!stop.stop_requested()) receiver.onFinished(error);
    });
}

}  // namespace

void CBackgroundLoader::Start(HWND window, std::string path, tReceiver receiver) {
    Retire();
    m_loads.remove_if([](const tLoad& load) { return load.ended || !load.thread.joinable(); });
    // The window keeps the engine running for as long as it has items.
    const engine::cEngineSession* const session = SceneEngine().get();
    tLoad& load = m_loads.emplace_back();
    load.thread =
        std::jthread([=, &load, path = std::move(path), receiver = std::move(receiver)](const std::stop_token& stop) {
            session->MakeCurrent();
            LoadBackground(window, path, receiver, stop);
            load.ended = true;
        });
}

void CBackgroundLoader::Retire() {
    if (!m_loads.empty()) m_loads.back().thread.request_stop();
}

void CBackgroundLoader::KillThread() {
    Retire();
    m_loads.clear();
}
