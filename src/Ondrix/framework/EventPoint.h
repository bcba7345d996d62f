#pragma once

#include <Mordane/ConnectionPoint.h>

// A connection point whose sinks all take the same call, `kEvent`.
template <class Sink, auto kEvent>
class TEventPoint : public TCnxPoint<Sink> {
public:
    using TCnxPoint<Sink>::TCnxPoint;

    template <class... Arguments>
    void Notify(const Arguments&... arguments) const {
        this->Fire([&](Sink& sink) { (sink.*kEvent)(arguments...); });
    }

    void Close(IUnknown* source) const {
        this->Fire([source](Sink& sink) { sink.Close(source); });
    }
};
