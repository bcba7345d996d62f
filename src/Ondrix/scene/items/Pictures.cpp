#include "scene/items/Pictures.h"

#include <Mordane/Exception.h>
#include <engine/BitmapReader.h>
#include <engine/Error.h>
#include <engine/FileMapping.h>
#include <engine/Paths.h>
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

// Only what a file changed so lately that its stamp cannot tell a rewrite holds is kept; for any other, a rewrite
// moves the time of the change, and the picture is loaded again.
bool CannotTell(const std::optional<platform::FileStamp>& stamp) {
    return stamp && platform::StampsCannotTell(*stamp, *stamp);
}

// The file as a mapping names it, so that a check looks at the file that was read.
std::string CheckedName(const std::string& path) {
    return engine::MakePathSuperPretty(path);
}

// A file that cannot be shown is an everyday thing while a scene is being made, so why is not reported. The stamp is
// the file's as it was read for the picture, and what it held is taken from the bytes read.
bool DecodeFile(tPictureFile& picture) {
    const std::string_view extension = platform::ExtensionOf(picture.path);
    if (extension.empty()) return false;
    try {
        const engine::WBitmapReader reader(extension);
        if (!reader) return false;
        engine::cFileMapping file(picture.path);
        picture.stamp = file.Stamp();
        if (void* whole = CannotTell(picture.stamp) ? file.Allocate(0) : nullptr) {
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

// A file that was not read for a picture is stamped by its name, and read for what it holds alone, through the
// descriptor whose stamp is kept.
tPictureFile _LoadBitmap(std::string path) {
    tPictureFile picture{.path = std::move(path)};
    if (DecodeFile(picture)) return picture;
    picture.bitmap = LoadResourcePicture(PictureResource::Missing);
    if (picture.stamp) return picture;
    const std::string file = CheckedName(picture.path);
    picture.stamp = platform::StampOf(file);
    platform::Bytes bytes;
    platform::FileStamp read;
    if (CannotTell(picture.stamp) && Succeeded(platform::ReadFile(file, bytes, platform::kDefaultReadLimit, read))) {
        picture.stamp = read;
        picture.content = platform::DigestOfBytes(bytes);
    }
    return picture;
}

bool tPictureFile::Refresh() {
    const std::string file = CheckedName(path);
    const std::optional<platform::FileStamp> now = platform::StampOf(file);
    if (now == stamp &&
        (!now || !platform::StampsCannotTell(*stamp, *now) || (content && platform::DigestOf(file) == content))) {
        stamp = now;
        return false;
    }
    *this = _LoadBitmap(path);
    return true;
}
