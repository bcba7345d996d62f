#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "xml/XmlNode.h"

namespace gelvan {

// A loaded document. To the handler it is the parent of the root element; its Write gives the compiled stream.
// Further nodes can be added in change sets; the next write puts their parts behind the root's.
class cXmlDocument final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlDocument;

    // Makes the root, whatever its element is called.
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) override;

    void WriteTo(cBitWriter& writer) override;
    // A later call gives the same stream again, with what was committed since behind it.
    cStreamHandle* Write() override;
    bool HasNoStream() const override { return !m_root || m_root->HasNoStream(); }
    void ReleaseStream() override;

    void WriteText(tTextSink& sink, unsigned depth) const override;
    // WriteText, and then the sink's verdict.
    tErrorID Serialize(tTextSink& sink) const;

    bool HasRoot() const { return static_cast<bool>(m_root); }
    bool HasEndMark() const { return m_endMark; }
    void SetEndMark() { m_endMark = true; }

    void BeginChange();
    // InvalidFunctionCall outside a change set.
    tErrorID Add(tInterfacePtr<cXmlNode> node);
    void EndChange(bool commit);
    // Those of the committed change sets.
    std::size_t GetChildCount() const;
    bool HasChildren() const { return GetChildCount() != 0; }

private:
    void WritePendingChildren(cBitWriter& writer);

    tInterfacePtr<cXmlNode> m_root;
    cStreamHandle* m_output = nullptr;  // the root's
    bool m_endMark = false;

    mutable std::mutex m_mutex;  // guards what follows
    std::vector<tInterfacePtr<cXmlNode>> m_children;
    std::optional<std::vector<tInterfacePtr<cXmlNode>>> m_changedChildren;
    std::size_t m_pendingCount = 0;  // one child for each change set committed since the last write
};

}  // namespace gelvan
