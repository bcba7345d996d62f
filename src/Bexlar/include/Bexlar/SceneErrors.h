#pragma once

#include <platform/Result.h>

// The result codes of the scene model.
namespace SceneError {
inline constexpr HRESULT Utf8 = MakeResult(0x8D010216);
inline constexpr HRESULT Utf16 = MakeResult(0x8D010217);
inline constexpr HRESULT UnmatchedClosingMarkup = MakeResult(0xCD010200);
inline constexpr HRESULT AttributeNotFound = MakeResult(0xCD010201);
inline constexpr HRESULT SizeTooSmall = MakeResult(0xCD010202);
inline constexpr HRESULT InvalidSyntax = MakeResult(0xCD010203);
inline constexpr HRESULT CannotOpenFile = MakeResult(0xCD010204);
inline constexpr HRESULT MarkupNotFound = MakeResult(0xCD010205);
inline constexpr HRESULT IncorrectStructure = MakeResult(0xCD010206);
inline constexpr HRESULT TooManyTags = MakeResult(0xCD010207);
inline constexpr HRESULT InvalidData = MakeResult(0xCD01021A);
inline constexpr HRESULT CannotWriteFile = MakeResult(0xCD01021B);
inline constexpr HRESULT EntityNotSupported = MakeResult(0xCD01021C);
inline constexpr HRESULT CannotReadFile = MakeResult(0xCD01021D);
inline constexpr HRESULT ActionNotFound = MakeResult(0xCD060200);
inline constexpr HRESULT EventNotFound = MakeResult(0xCD060201);
}  // namespace SceneError
