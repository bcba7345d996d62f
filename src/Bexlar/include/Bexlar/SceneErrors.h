#pragma once

#include <platform/Unknown.h>

// The result codes of the scene model.
namespace SceneError {
constexpr HRESULT Utf8 = static_cast<HRESULT>(0x8D010216);
constexpr HRESULT Utf16 = static_cast<HRESULT>(0x8D010217);
constexpr HRESULT UnmatchedClosingMarkup = static_cast<HRESULT>(0xCD010200);
constexpr HRESULT AttributeNotFound = static_cast<HRESULT>(0xCD010201);
constexpr HRESULT SizeTooSmall = static_cast<HRESULT>(0xCD010202);
constexpr HRESULT InvalidSyntax = static_cast<HRESULT>(0xCD010203);
constexpr HRESULT CannotOpenFile = static_cast<HRESULT>(0xCD010204);
constexpr HRESULT MarkupNotFound = static_cast<HRESULT>(0xCD010205);
constexpr HRESULT IncorrectStructure = static_cast<HRESULT>(0xCD010206);
constexpr HRESULT TooManyTags = static_cast<HRESULT>(0xCD010207);
constexpr HRESULT InvalidData = static_cast<HRESULT>(0xCD01021A);
constexpr HRESULT CannotWriteFile = static_cast<HRESULT>(0xCD01021B);
constexpr HRESULT EntityNotSupported = static_cast<HRESULT>(0xCD01021C);
constexpr HRESULT CannotReadFile = static_cast<HRESULT>(0xCD01021D);
constexpr HRESULT ActionNotFound = static_cast<HRESULT>(0xCD060200);
constexpr HRESULT EventNotFound = static_cast<HRESULT>(0xCD060201);
}  // namespace SceneError
