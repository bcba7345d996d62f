#include "framework/ScrollAxis.h"

#include <cmath>

using platform::SaturatedSum;
using platform::SaturateToInt;
using platform::ScrollRequest;

LONG tScrollAxis::Page() const {
    return SaturateToInt(std::ceil(clientLength / double{zoom}));
}

LONG tScrollAxis::Clamped(std::int64_t wanted) const {
    const std::int64_t last = std::int64_t{Maximum()} - Page() + 1;
    return platform::Saturate(std::max<std::int64_t>(std::min(wanted, last), 0));
}

LONG tScrollAxis::PositionAfter(ScrollRequest request, LONG thumb) const {
    const std::int64_t from = position;
    switch (request) {
        case ScrollRequest::LineBackward: return Clamped(from - 1);
        case ScrollRequest::LineForward: return Clamped(from + 1);
        case ScrollRequest::PageBackward: return Clamped(from - Page() + 1);
        case ScrollRequest::PageForward: return Clamped(from + Page());
        case ScrollRequest::ThumbPosition:
        case ScrollRequest::ThumbTrack: return Clamped(thumb);
        case ScrollRequest::Start: return 0;
        case ScrollRequest::End: return Clamped(contentLength);
        case ScrollRequest::EndScroll: break;
    }
    return position;
}

LONG tScrollAxis::ZoomedLength() const {
    return SaturateToInt(contentLength * double{zoom});
}

double tScrollAxis::EffectiveZoom() const {
    const LONG zoomed = ZoomedLength();
    return zoomed == 0 ? zoom : static_cast<float>(static_cast<double>(zoomed) / contentLength);
}

LONG tScrollAxis::Margin() const {
    return (clientLength - ZoomedLength()) / 2;
}

LONG tScrollAxis::Origin() const {
    return Scrolls() ? -SaturateToInt(position * EffectiveZoom()) : Margin();
}

LONG tScrollAxis::ToContent(LONG client) const {
    const double unzoomed = client / EffectiveZoom();
    if (Scrolls()) return SaturatedSum(SaturateToInt(std::floor(unzoomed)), position);
    return SaturateToInt(std::floor(unzoomed - Margin() / double{zoom}));
}

LONG tScrollAxis::ToClient(LONG content) const {
    constexpr double kRounding = 0.49;
    const LONG offset = Scrolls() ? -SaturateToInt(std::floor(position * double{zoom})) : Margin();
    return SaturatedSum(SaturateToInt(std::floor(content * EffectiveZoom() + kRounding)), offset);
}
