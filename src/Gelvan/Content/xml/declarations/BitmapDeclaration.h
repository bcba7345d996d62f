#pragma once

#include <vector>

#include "framework/values/AttributeValue.h"
#include "framework/values/Containers.h"
#include "xml/declarations/FileDeclaration.h"

namespace gelvan {

class cCompileErrors;
class cConstant;

// The record of a bitmap: one or more picture files of one type, and a trigger level. Views call it a material.
class cBitmapDeclaration : public cItemDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::BitmapDeclaration;
    static constexpr std::uint8_t kDefaultTrigger = 255;

    cBitmapDeclaration();

    // `texts` is consulted when the trigger is bound to one of them.
    std::uint8_t GetTrigger(tAttributeTexts texts = {}) const;
    // InvalidBuildValue, and no change, unless the text is a whole number from 0 to 255.
    [[nodiscard]] tErrorID SetTrigger(cWStringView text);
    // Counts from 1.
    void SetTriggerAttribute(std::uint32_t index);

    // KeyAlreadyExists for a path that is there already. A file of another type than the first is reported, and
    // SkipPushedNode is thrown.
    [[nodiscard]] tErrorID AddFile(tInterfacePtr<cFileDeclaration> file);
    std::size_t GetFileCount() const { return m_files.size(); }
    // Null when there is none.
    const cFileDeclaration* FindFile(cWStringView path) const;
    // In the order of their paths.
    std::vector<const cFileDeclaration*> GetFiles() const;
    FileType GetFileType() const { return m_fileType; }

    // Reserved: nothing sets it.
    cWStringView GetSecondText() const { return {}; }

private:
    cCompileErrors& m_diagnostics;
    const cConstant& m_types;
    TMap<cWString, tInterfacePtr<cFileDeclaration>> m_files;
    FileType m_fileType = 0;
    cAttributeValue m_trigger;
};

class cBitmapDeclaration12 final : public cBitmapDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::BitmapDeclaration12;

    tErrorID Reserved12(std::uint32_t, std::uint32_t) { return errors::NotImplemented; }
};

}  // namespace gelvan
