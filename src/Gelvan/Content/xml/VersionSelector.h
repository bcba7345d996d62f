#pragma once

#include "compiler/symbols/Version.h"
#include "framework/objects/Object.h"
#include "framework/values/Containers.h"
#include "framework/values/WString.h"

namespace gelvan {

class tVersionListener {
public:
    virtual void VersionChanged(Markup markup) = 0;

protected:
    ~tVersionListener() = default;
};

// Which markup version the document of one compile is written in: 1.1 until it says otherwise. Every choice between
// the classes of the two versions asks here.
class cVersionSelector final : public cObject, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::VersionSelector;

    cVersionSelector() : tVersionInfo(Markup::V11) {}

    // Takes exactly "1.1" or "1.2" and tells the listeners, even of the version that was set before. Any other text
    // changes nothing and gives false.
    bool SetVersion(cWStringView version);

    // A listener must leave before it dies.
    tHandle AddListener(tVersionListener& listener) { return m_listeners.Add(&listener); }
    // Gives the listener, or null for an unknown handle.
    tVersionListener* RemoveListener(tHandle handle) { return m_listeners.Remove(handle).value_or(nullptr); }

    // Whether the document has had its END_STREAM.
    bool GetStreamEnd() const { return m_streamEnd; }
    void SetStreamEnd(bool ended) { m_streamEnd = ended; }

private:
    TList<tVersionListener*> m_listeners;
    bool m_streamEnd = false;
};

}  // namespace gelvan
