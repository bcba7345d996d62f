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

// A file that cannot be shown is an everyday thing while a scene is being made, so why is not reported. What it holds
// is taken from what was read for the picture, when `digest` asks for it.
bool DecodeFile(tPictureFile& picture, bool digest) {
    const std::string_view extension = platform::ExtensionOf(picture.path);
    if (extension.empty()) return false;
    try {
        const engine::WBitmapReader reader(extension);
        if (!reader) return false;
        engine::cFileMapping file(picture.path);
        if (void* whole = digest ? file.Allocate(0) : nullptr) {
            picture.content = platform::DigestOfBytes({static_cast<const std::uint8_t*>(whole), file.Size(whole)});
            file.Free(whole);
        }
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
    // Only what a file changed so lately that its stamp cannot tell a rewrite holds is kept; for any other, a rewrite
    // moves the time of the change, and the picture is loaded again. A file that is not read for a picture is read
    // for that alone.
    const bool cannotTell = picture.stamp && platform::StampsCannotTell(*picture.stamp, *picture.stamp);
    if (!DecodeFile(picture, cannotTell)) picture.bitmap = LoadResourcePicture(PictureResource::Missing);
    if (cannotTell && !picture.content) picture.content = platform::DigestOf(picture.path);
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
