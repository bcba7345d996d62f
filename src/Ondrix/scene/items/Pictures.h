#pragma once

#include <engine/Bitmap.h>
#include <platform/Files.h>

#include <optional>
#include <string>

// The library's own pictures.
enum class PictureResource { Missing, LoadingBackdrop, LoadingRunner };

// Raises CWmxException when the picture is not there or cannot be decoded.
engine::cBitmap LoadResourcePicture(PictureResource resource);

// An extension or protocol as items report it: in capitals, and at most six characters long.
std::string ToTypeText(std::string_view name);

// A picture and the file that it came from. When the file cannot be shown, the missing-picture image stands in, with
// no size and no type.
struct tPictureFile {
    std::string path;
    std::optional<platform::FileStamp> stamp;
    std::optional<platform::FileDigest> content;  // tells a rewrite that keeps the stamp
    engine::cBitmap bitmap;
    LONG fileSize = 0;
    std::string type;

    // Loads it again when the file has changed, appeared or gone, and says whether it did. What it holds is only read
    // when its stamp is as it was and cannot tell.
    bool Refresh();
};

tPictureFile _LoadBitmap(std::string path);
