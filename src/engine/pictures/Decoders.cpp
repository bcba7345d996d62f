#include <engine/BitmapReader.h>
#include <engine/Paths.h>
#include <engine/VideoDecoder.h>
#include <engine/Wrappers.h>

#include <utility>

namespace engine {
namespace {

// Only for components that are not unique, whose objects belong to the caller.
template <class Interface>
std::unique_ptr<Interface> CreateOwned(ObjectId id, IEngineCollection* engines) {
    return std::unique_ptr<Interface>(static_cast<Interface*>(WObjectProvider(engines)->CreateObject(id)));
}

ObjectId ChooseDecoder(std::string_view path) {
    const WDatabaseProvider database;
    std::string_view extension = PathFindExtension(path);
    if (!extension.empty()) extension.remove_prefix(1);

    if (const auto decoder = database->FindRegisteredVideoDecoder(extension)) return decoder->id;
    if (const std::size_t colon = path.find(':'); colon != std::string_view::npos) {
        if (const auto decoder = database->FindRegisteredVideoDecoder(path.substr(0, colon + 1))) return decoder->id;
    }
    if (database->FindRegisteredBitmapReader(extension)) return kStillImageDecoderId;
    Raise(errors::NoDecoder, path);
}

}  // namespace

WBitmapReader::WBitmapReader(std::string_view name, IEngineCollection* engines) {
    if (const auto reader = WDatabaseProvider(engines)->FindRegisteredBitmapReader(name)) {
        m_reader = CreateOwned<IBitmapReader>(reader->id, engines);
    }
}

WVideoDecoder::WVideoDecoder(std::string_view path, std::uint32_t a, std::uint32_t b, std::stop_token stop)
    : m_id(ChooseDecoder(path)), m_decoder(CreateOwned<I2DDecoder>(m_id, nullptr)) {
    m_decoder->Open(path, a, b, std::move(stop));
}

}  // namespace engine
