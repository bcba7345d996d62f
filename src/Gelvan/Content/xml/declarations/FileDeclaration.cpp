#include "xml/declarations/FileDeclaration.h"

#include "framework/Settings.h"

namespace gelvan {
namespace {

using FileTypeMap = TMap<cWString, FileType, tLessNoCase>;

struct tSignature {
    std::string_view start;
    cWStringView extension;
};

constexpr tSignature kSignatures[] = {{"BM", u"bmp"}, {"GIF8", u"gif"}, {"\xFF\xD8", u"jpg"}};

FileTypeMap ReadFileTypes() {
    const cRegistrySettings& source = GetSettings();
    FileTypeMap types;
    for (const ValueHandle value : source.GetKeyValues(settings::BitmapReaders)) {
        types.emplace(source.GetValueName(value), static_cast<FileType>(source.GetValueLong(value)));
    }
    return types;
}

tResult<FileType> FindFileType(cWStringView extension) {
    static const FileTypeMap types = ReadFileTypes();
    if (const FileType* type = types.Lookup(extension)) return *type;
    return errors::ObjectNotRegistered;
}

}  // namespace

tResult<FileType> GetFileTypeFromExtension(cWStringView path) {
    const std::size_t dot = path.find_last_of(u".\\/:");
    if (dot == cWStringView::npos || dot == 0 || dot + 1 == path.size() || path[dot] != u'.') {
        return errors::FileHasNoExtension;
    }
    return FindFileType(path.substr(dot + 1));
}

tResult<FileType> GetFileTypeFromContent(std::span<const std::uint8_t> content) {
    const std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
    for (const tSignature& signature : kSignatures) {
        if (bytes.starts_with(signature.start)) return FindFileType(signature.extension);
    }
    return errors::ObjectNotRegistered;
}

}  // namespace gelvan
