#include "scene/items/Pictures.h"

#include <Mordane/Exception.h>
#include <engine/BitmapReader.h>
#include <engine/Error.h>
#include <engine/FileMapping.h>
#include <platform/Geometry.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include "scene/SceneEngine.h"

namespace {

constexpr std::string_view FileOf(PictureResource resource) {
    switch (resource) {
        case PictureResource::LoadingBackdrop: return "stage/loading-backdrop.tga";
        case PictureResource::LoadingRunner: return "stage/loading-runner.tga";
        case PictureResource::Missing: break;
    }
    return "stage/missing-picture.tga";
}

engine::cBitmap Decode(engine::IBitmapReader& reader, engine::IMemoryProvider& source) {
    engine::cBitmap decoded;
    reader.Read(source, decoded, 0);
    engine::cBitmap converted;
    SceneProcedures().Convert(converted, decoded);
    return converted;
}

// A file that cannot be shown is an everyday thing while a scene is being made, so why is not reported.
bool DecodeFile(tPictureFile& picture) {
    const std::string_view extension = platform::ExtensionOf(picture.path);
    if (extension.empty()) return false;
    try {
        const engine::WBitmapReader reader(extension);
        if (!reader) return false;
        engine::cFileMapping file(picture.path);
        picture.bitmap = Decode(*reader.Instance(), file);
        picture.fileSize = platform::Saturate(static_cast<std::int64_t>(file.Size(nullptr)));
        picture.type = ToTypeText(extension);
        return true;
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

engine::cBitmap LoadResourcePicture(PictureResource resource) {
    const std::string_view file = FileOf(resource);
    platform::Bytes bytes;
    Check(platform::ReadFile(platform::JoinPath(platform::DataFolder(), file), bytes));
    try {
        const engine::WBitmapReader reader(platform::ExtensionOf(file));
        if (!reader) WmxThrow(ToResult(SystemError::InvalidData));
        engine::cMemoryProvider source(bytes);
        return Decode(*reader.Instance(), source);
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
        throw CWmxException(u"%1", E_FAIL, {error->Text()});
    }
}

std::string ToTypeText(std::string_view name) {
    constexpr int kMaxLength = 6;
    std::string type;
    for (int length = 0; length < kMaxLength && !name.empty(); ++length) {
        platform::AppendCodePoint(type, platform::UpperCase(platform::TakeCodePoint(name)));
    }
    return type;
}

tPictureFile _LoadBitmap(std::string path) {
    // Stamped first: a file that is rewritten during the read is then read again at the next check.
    tPictureFile picture{.path = std::move(path)};
    picture.stamp = platform::StampOf(picture.path);
    // Only a file changed so lately that its stamp cannot tell a rewrite is read twice; for any other, a rewrite moves
    // the time of the change, and the picture is loaded again.
    if (picture.stamp && platform::StampsCannotTell(*picture.stamp, *picture.stamp)) {
        picture.content = platform::DigestOf(picture.path);
    }
    if (!DecodeFile(picture)) picture.bitmap = LoadResourcePicture(PictureResource::Missing);
    return picture;
}

bool tPictureFile::Refresh() {
    const std::optional<platform::FileStamp> now = platform::StampOf(path);
    if (now == stamp &&
        (!now || !platform::StampsCannotTell(*stamp, *now) || (content && platform::DigestOf(path) == content))) {
        stamp = now;
        return false;
    }
    *this = _LoadBitmap(path);
    return true;
}
