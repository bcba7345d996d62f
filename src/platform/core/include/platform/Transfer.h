// Downloading one URL, on the calling thread. Certificates and host names are always verified, and the content is
// handed over as it was sent, without decoding. A body is whole or the transfer fails: one shorter than its length,
// and one over TLS that ends with the connection but without the server's close_notify, may have been cut off.
//
// Redirects are followed, up to ten, each to a scheme of the options; once a request of the chain went over https,
// only https. A redirect that names more than one location fails, and so does a final status outside 2xx. Interim
// replies before the final one are passed over, but for a switch of protocols, which nothing asks for: it fails. So
// does a reply whose status line libcurl reads otherwise than it is written.
#pragma once

#include <platform/Types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct TransferOptions {
    std::string schemes = "http,https";  // also binds redirects; anything else fails before connecting
    std::string userAgent;
    bool useProxy = true;  // the one that the environment names; never for loopback
    std::uint64_t maxBytes = 256ULL << 20;
    std::chrono::seconds timeout{30};  // for connecting, and for a transfer that stalls
};

// What every transfer must bring in each span of its run, counted from its start, or be given up. Each span stands on
// its own, so what a server sent first does not carry it once it trickles: it is given up within two spans. Any working
// link beats the floor by far.
struct ProgressFloor {
    std::uint64_t bytesPerSecond = 1024;
    std::chrono::milliseconds span{60'000};
};

// For the transfers that start later; returns the floor that held until now. Tests lower it.
CORVATH_API ProgressFloor SetProgressFloor(const ProgressFloor& floor);

// Each may be left empty, and cancels the transfer by answering false. An exception from one ends the transfer and is
// passed on to the caller of `Download`.
struct TransferListener {
    // Once, for the final response when that is no error, as soon as its headers are in and also when no data follows.
    std::function<bool(std::optional<std::uint64_t> length)> onResponse;
    std::function<bool(ByteSpan data)> onData;
    // About once a second even when nothing arrives.
    std::function<bool()> keepGoing;
};

enum class TransferStatus {
    Complete,
    Cancelled,
    HttpError,  // a status of 400 or more
    TooLarge,
    Failed,  // refused scheme or redirect, a status below 400 that is no content, no connection, time-out, under the
             // floor, body cut off...
};

struct TransferResult {
    TransferStatus status = TransferStatus::Failed;
    int httpStatus = 0;
    std::string errorText;
};

// Starts libcurl now rather than at the first download. Its TLS library shuts down in an exit handler, so a module that
// ends its downloads when it is detached calls this when it is attached: exit handlers run newest first.
CORVATH_API void PrepareTransfers();

CORVATH_API TransferResult Download(const std::string& url, const TransferOptions& options,
                                    const TransferListener& listener);

}  // namespace platform
