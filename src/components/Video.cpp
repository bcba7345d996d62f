extern "C" {
#include <libavformat/avformat.h>
}

#include <engine/Paths.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "ClipContainer.h"
#include "FFmpeg.h"
#include "Failure.h"
#include "FirstFrameDecoder.h"

namespace components {
namespace {

using Clock = std::chrono::steady_clock;
using Input = ffmpeg::Owner<AVFormatContext, avformat_close_input>;

constexpr std::chrono::seconds kTimeLimit{30};

// FFmpeg also knows playlists, pipes and sockets, through which a scene could name any file or device.
constexpr const char* kContainers = "mov,rm,asf,mpeg,mpegvideo,mpegts,rtsp";
constexpr const char* kLocalProtocols = "file";
// A scene may name only the first kind. The others are what these stand on: named directly, they would have the editor
// listen on a port.
constexpr std::string_view kSchemes[] = {"http", "https", "ftp", "mmsh", "mmst", "rtsp"};
constexpr const char* kNetworkProtocols = "http,https,httpproxy,ftp,mmsh,mmst,rtp,tcp,tls,udp";

// Tells FFmpeg when to stop waiting.
struct Patience {
    std::stop_token stop;
    Clock::time_point deadline = Clock::now() + kTimeLimit;

    static int IsOver(void* self) {
        const auto& patience = *static_cast<const Patience*>(self);
        return patience.stop.stop_requested() || Clock::now() > patience.deadline;
    }
};

// FFmpeg knows a scheme only in lower case, and some of its protocols would pass a line break on to the server.
std::string AddressOfUrl(const std::string& url) {
    const std::size_t colon = url.find(':');
    const std::string scheme = platform::ToLower(std::string_view(url).substr(0, colon));
    if (std::ranges::count(kSchemes, scheme) == 0 || url.find_first_of("\r\n") != std::string::npos) {
        FailDecoding("a clip cannot come from this kind of address");
    }
    return scheme + url.substr(colon);
}

// Only a regular file, since opening a pipe could wait for ever.
std::string AddressOfFile(const std::string& path) {
    if (!platform::StampOf(path)) engine::Raise(engine::errors::CannotMapFile, path);
    return "file:" + platform::ResolvePath(path);
}

Input OpenInput(const std::string& path, Patience& patience) {
    const bool remote = engine::PathIsURL(path);
    const std::string address = remote ? AddressOfUrl(path) : AddressOfFile(path);

    AVDictionary* options = nullptr;
    const platform::ScopeExit freeOptions([&] { av_dict_free(&options); });
    ffmpeg::Check(av_dict_set(&options, "format_whitelist", kContainers, 0));
    ffmpeg::Check(av_dict_set(&options, "protocol_whitelist", remote ? kNetworkProtocols : kLocalProtocols, 0));
    ffmpeg::Check(av_dict_set(&options, "tls_verify", "1", 0));

    AVFormatContext* context = ffmpeg::Allocated(avformat_alloc_context());  // a failed open frees it
    context->interrupt_callback = {Patience::IsOver, &patience};
    const int result = avformat_open_input(&context, address.c_str(), nullptr, &options);
    if (result < 0 && result != AVERROR_INVALIDDATA && remote) engine::Raise(engine::errors::CannotOpenUrl, path);
    ffmpeg::Check(result);
    return Input(context);
}

// Where each stream starts by what the header says. FFmpeg later takes the first packet that it reads for the start,
// also when the packets before it were lost.
std::vector<std::int64_t> DeclaredStarts(const AVFormatContext& input) {
    std::vector<std::int64_t> starts;
    for (const AVStream* stream : std::span(input.streams, input.nb_streams)) starts.push_back(stream->start_time);
    return starts;
}

// A file that ends before the media data that its container declares has been cut, and a container that gives a
// stream two sizes contradicts itself. A first packet that lies elsewhere than the container says, and a picture of
// another size or later than the stream's start, is not the stream's first.
ffmpeg::Declared DeclaredOf(AVFormatContext& input, const AVPacket& first, std::span<const std::int64_t> starts) {
    const AVStream& stream = *input.streams[first.stream_index];
    const tClipDeclarations declared = ReadDeclarations(input, stream);
    const std::int64_t size = avio_size(input.pb);
    if (declared.damaged || (size >= 0 && declared.dataEnd > size)) FailDecoding(kDamaged);
    if (declared.firstPacket >= 0 && first.pos != declared.firstPacket) FailDecoding(kDamaged);
    const auto inMedia = [&](const tByteRange& media) {
        return first.pos >= media.begin && first.pos <= media.end - first.size;
    };
    if (!declared.media.empty() && std::ranges::none_of(declared.media, inMedia)) FailDecoding(kDamaged);
    const auto one = [](int declared, int other) {
        if (declared && other && declared != other) FailDecoding(kDamaged);
        return declared ? declared : other;
    };
    const auto index = static_cast<std::size_t>(stream.index);
    return {one(declared.width, stream.codecpar->width), one(declared.height, stream.codecpar->height),
            declared.start != AV_NOPTS_VALUE ? declared.start
            : index < starts.size()          ? starts[index]
                                             : AV_NOPTS_VALUE};
}

bool IsMovingPicture(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

}  // namespace

void LoadVideoFrame(std::string_view path, engine::IEngineCollection& engines, std::stop_token stop,
                    engine::IBitmap& frame) {
    ffmpeg::Silence();
    Patience patience{std::move(stop)};
    const Input input = OpenInput(engine::MakePathSuperPretty(path, &engines), patience);
    const std::vector<std::int64_t> starts = DeclaredStarts(*input);

    // The first video stream to deliver a packet is the clip. Asking FFmpeg to survey the streams first would have it
    // decode pictures of any size.
    const ffmpeg::Packet packet(ffmpeg::Allocated(av_packet_alloc()));
    std::optional<ffmpeg::FrameDecoder> decoder;
    int videoStream = -1;
    for (; av_read_frame(input.get(), packet.get()) == 0; av_packet_unref(packet.get())) {
        if (Patience::IsOver(&patience)) ffmpeg::Check(AVERROR_EXIT);
        const AVStream& stream = *input->streams[packet->stream_index];
        if (!decoder && IsMovingPicture(stream)) {
            decoder.emplace(stream.codecpar->codec_id, stream.codecpar, DeclaredOf(*input, *packet, starts));
            videoStream = stream.index;
        }
        if (stream.index == videoStream && packet->size > 0 && decoder->Feed(packet.get(), frame)) return;
    }
    if (!decoder) FailDecoding("the file holds no video");
    // The decoder still holds the only frame of a short clip.
    if (!decoder->Feed(nullptr, frame)) FailDecoding("the file holds no whole picture");
}

}  // namespace components
