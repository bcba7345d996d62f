#pragma once

#include <span>

#include "framework/values/WString.h"
#include "xml/declarations/Declaration.h"

namespace gelvan {

// The code by which the player picks the reader of a picture. The settings list one for each extension.
using FileType = std::uint32_t;

// Fails with FileHasNoExtension or ObjectNotRegistered.
tResult<FileType> GetFileTypeFromExtension(cWStringView path);
// Knows BMP, GIF and JPEG by their first bytes. Fails with ObjectNotRegistered.
tResult<FileType> GetFileTypeFromContent(std::span<const std::uint8_t> content);

// The record of one picture file. Its name stays empty.
class cFileDeclaration final : public cDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::FileDeclaration;

    // As the document wrote it.
    const cWString& GetPath() const { return m_path; }
    void SetPath(cWStringView path) { m_path = path; }

    FileType GetType() const { return m_type; }
    void SetType(FileType type) { m_type = type; }

private:
    cWString m_path;
    FileType m_type = 0;
};

}  // namespace gelvan
