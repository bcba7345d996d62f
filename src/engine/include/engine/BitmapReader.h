#pragma once

#include <engine/Bitmap.h>
#include <engine/MemoryProvider.h>
#include <engine/Types.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class IEngineCollection;

// Decodes one picture format: the objects of class 36.
class IBitmapReader : public IEngineObject {
public:
    // Makes `picture` the 32-bit picture that `source` holds; `flags` is 0. A failure raises an engine error and
    // leaves the picture as it was.
    virtual void Read(IMemoryProvider& source, IBitmap& picture, std::uint32_t flags) = 0;
};

// Creates and owns the current engine's reader for a file extension (without the dot, in any case). It is empty when
// no reader is registered, which the caller must test.
class WBitmapReader {
public:
    explicit WBitmapReader(std::string_view name, IEngineCollection* engines = nullptr);

    explicit operator bool() const { return m_reader != nullptr; }
    IBitmapReader* operator->() const { return m_reader.get(); }
    IBitmapReader* Instance() const { return m_reader.get(); }

private:
    std::unique_ptr<IBitmapReader> m_reader;
};

}  // namespace engine
