#include "framework/files/PathResolver.h"

#include <platform/Paths.h>
#include <platform/Text.h>

#include "framework/Settings.h"
#include "framework/files/FileMapping.h"

namespace gelvan {
namespace {

struct tPathVariable {
    cWStringView name;
    ValueHandle folder;
    ValueHandle alone;  // What the variable stands for when nothing follows it.
};

constexpr tPathVariable kVariables[] = {
    {u"%DTDPath%", settings::DtdPath, settings::DtdPath},
    {u"%ResourcesPath%", settings::ResourcesPath, settings::ResourcesHeaderFileName},
};

}  // namespace

cWString JoinPath(cWStringView folder, cWStringView relative) {
    return platform::ToUtf16(platform::JoinPath(platform::ToUtf8(folder), platform::ToUtf8(relative)));
}

cWString Resolve(cWStringView path) {
    for (const tPathVariable& variable : kVariables) {
        const std::size_t length = variable.name.size();
        if (!platform::EqualsNoCase(path.substr(0, length), variable.name)) continue;
        if (path.size() == length) return GetSettings().GetValueString(variable.alone);
        return JoinPath(GetSettings().GetValueString(variable.folder), path.substr(length + 1));
    }
    return cWString(path);
}

tErrorID cPathResolver::LoadHeader() {
    m_header = cStreamHandle();
    const cWString name = GetSettings().GetValueString(settings::ResourcesHeaderFileName);
    if (name.empty()) return errors::NoError;

    cFileMapping file;
    const tErrorID status = file.Open(Resolve(JoinPath(GetSettings().GetValueString(settings::ResourcesPath), name)));
    if (!status.Failed()) m_header = cStreamHandle::CreateOnBuffer(file.Content());
    return status;
}

}  // namespace gelvan
