#pragma once

#include "framework/objects/Object.h"
#include "framework/streams/StreamHandle.h"
#include "framework/values/WString.h"

namespace gelvan {

// The two with one separator between them; an empty folder gives the bare name.
cWString JoinPath(cWStringView folder, cWStringView relative);

// Expands a leading %DTDPath% or %ResourcesPath%, in any case, from the settings. Any other path stays as written.
cWString Resolve(cWStringView path);

// Keeps the resources header that follows the header of every stream. Loaded once, before any compile.
class cPathResolver : public TObject<InterfaceId::PathResolver> {
public:
    static constexpr ClassId kClassId = ClassId::PathResolver;

    // With no file configured the header is empty; a configured file that cannot be read is a failure.
    tErrorID LoadHeader();
    const cStreamHandle& GetHeaderStream() const { return m_header; }

private:
    cStreamHandle m_header;
};

}  // namespace gelvan
