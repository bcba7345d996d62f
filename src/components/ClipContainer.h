#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <vector>

namespace components {

// Bytes of a file from `begin` up to `end`.
struct tByteRange {
    std::int64_t begin;
    std::int64_t end;
};

// What a clip's container states about itself that FFmpeg reads past or keeps to itself. Zero and AV_NOPTS_VALUE stand
// for what it leaves open.
struct tClipDeclarations {
    std::int64_t dataEnd = 0;  // where the media data end; a file that is shorter has been cut
    int width = 0;             // the picture size of the stream asked about
    int height = 0;
    std::int64_t start = AV_NOPTS_VALUE;  // the time of the stream's first picture, in its own time base
    bool damaged = false;                 // the container contradicts itself
    std::vector<tByteRange> media;        // where the media data lie, if the container keeps them apart
    std::int64_t firstPacket = -1;        // where the first packet of the stream lies
};

// Reads the declarations about `stream` from the file that `input` has opened, and puts its reading place back.
tClipDeclarations ReadDeclarations(AVFormatContext& input, const AVStream& stream);

}  // namespace components
