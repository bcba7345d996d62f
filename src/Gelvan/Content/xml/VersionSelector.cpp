#include "xml/VersionSelector.h"

namespace gelvan {

bool cVersionSelector::SetVersion(cWStringView version) {
    if (version != u"1.1" && version != u"1.2") return false;
    SetMarkup(version == u"1.1" ? Markup::V11 : Markup::V12);

    const tHandle last = m_listeners.GetUsedSize();
    for (tHandle handle = 1; handle <= last; ++handle) {
        if (tVersionListener** listener = m_listeners.Get(handle)) (*listener)->VersionChanged(GetMarkup());
    }
    return true;
}

}  // namespace gelvan
