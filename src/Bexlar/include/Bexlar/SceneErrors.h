#pragma once

#include <platform/Result.h>

// The result codes of the scene model.
namespace SceneError {
constexpr HRESULT Utf8 = MakeResult(0x8D010216);
constexpr HRESULT Utf16 = MakeResult(0x8D010217);
constexpr HRESULT UnmatchedClosingMarkup = MakeResult(0xCD010200);
constexpr HRESULT AttributeNotFound = MakeResult(0xCD010201);
constexpr HRESULT SizeTooSmall = MakeResult(0xCD010202);
constexpr HRESULT InvalidSyntax = MakeResult(0xCD010203);
constexpr HRESULT CannotOpenFile = MakeResult(0xCD010204);
constexpr HRESULT MarkupNotFound = MakeResult(0xCD010205);
constexpr HRESULT IncorrectStructure = MakeResult(0xCD010206);
constexpr HRESULT TooManyTags = MakeResult(0xCD010207);
constexpr HRESULT InvalidData = MakeResult(0xCD01021A);
constexpr HRESULT CannotWriteFile = MakeResult(0xCD01021B);
constexpr HRESULT EntityNotSupported = MakeResult(0xCD01021C);
constexpr HRESULT CannotReadFile = MakeResult(0xCD01021D);
constexpr HRESULT ActionNotFound = MakeResult(0xCD060200);
constexpr HRESULT EventNotFound = MakeResult(0xCD060201);
}  // namespace SceneError
