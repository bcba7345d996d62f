// The XML parser for documents from outside. It is only a header, so that just those who include it link Xerces-C.
#pragma once

#include <platform/Types.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/internal/XMLReader.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace platform {

// Ends a parse that a small document would blow up. It is of this kind because the parser lets no other out of an
// allocation unharmed.
struct XmlLimitError : xercesc::OutOfMemoryException {
    XmlLimitError(std::uint64_t reached, std::uint64_t allowed) : size(reached), maximum(allowed) {}

    std::uint64_t size;
    std::uint64_t maximum;
};

// The memory of one parser, and the limits to what a DOCTYPE can make it do. The parser announces no entity that it
// expands in an attribute value or in the DTD, but it allocates a reader for each, so here they can all be counted.
class XmlBudget : public xercesc::MemoryManager {
public:
    // The characters that entities and attribute defaults may add to a document.
    static constexpr std::uint64_t kMaxAddedText = 1U << 26;
    static constexpr std::size_t kMaxOpenEntities = 64;
    // Only declarations pile up blocks, and the automata of their content models. The ZEML DTD needs 3% of this.
    static constexpr std::size_t kMaxBlocks = 1U << 15;

    XmlBudget() = default;
    // The parser does not clean up after an allocation that threw.
    ~XmlBudget() override {
        for (const auto& [block, isReader] : m_blocks) std::free(block);
    }

protected:
    // A reader does not tell which entity it is for, so each counts as the longest.
    void NoteEntity(std::uint64_t length) { m_costOfEntity = std::max(m_costOfEntity, length); }

    void AddText(std::uint64_t length) {
        m_addedText += length;
        Require(m_addedText, kMaxAddedText);
    }

private:
    static constexpr std::uint64_t kLeastCostOfEntity = 1024;

    // An object of the parser's has a pointer to its memory manager in front of it.
    static bool IsReader(std::size_t size) {
        return size >= sizeof(xercesc::XMLReader) && size <= sizeof(xercesc::XMLReader) + sizeof(std::max_align_t);
    }

    // Throws only once: the destructors that run after it allocate too.
    void Require(std::uint64_t size, std::uint64_t maximum) {
        if (size <= maximum || m_exceeded) return;
        m_exceeded = true;
        throw XmlLimitError(size, maximum);
    }

    void* allocate(XMLSize_t size) final {
        const bool isReader = IsReader(size);
        if (isReader) {
            AddText(m_costOfEntity);
            Require(++m_readerCount, kMaxOpenEntities);
        }
        Require(m_blocks.size() + 1, kMaxBlocks);
        // Cleared, since a content model that is given up half built frees whatever its tables hold.
        void* block = isReader ? std::malloc(size) : std::calloc(1, size);
        if (!block) throw xercesc::OutOfMemoryException();
        m_blocks.emplace(block, isReader);
        return block;
    }

    void deallocate(void* block) final {
        if (const auto entry = m_blocks.extract(block); entry && entry.mapped()) --m_readerCount;
        std::free(block);
    }

    // Exceptions outlive the parser.
    MemoryManager* getExceptionMemoryManager() final { return xercesc::XMLPlatformUtils::fgMemoryManager; }

    std::unordered_map<void*, bool> m_blocks;  // whether each is a reader
    std::size_t m_readerCount = 0;
    std::uint64_t m_costOfEntity = kLeastCostOfEntity;
    std::uint64_t m_addedText = 0;
    bool m_exceeded = false;
};

// A SAX parser for one document. It opens no external entity by itself, and throws XmlLimitError rather than let the
// DOCTYPE cost time and memory without bound. For all of that it needs a document handler and a DTD handler installed.
class XmlParser : private XmlBudget, private xercesc::SecurityManager, public xercesc::SAXParser {
public:
    XmlParser() : SAXParser(nullptr, this) {
        setDisableDefaultEntityResolution(true);
        setSecurityManager(this);
    }

    // For the entity resolver, which is not told what an entity is for: true when the request at hand is for the DTD
    // that the DOCTYPE names, and false from then on.
    bool TakeDtdRequest() { return std::exchange(m_dtdIsNext, false); }
    // The resolver's answer to that request, which the parser takes over. The text must outlive the parse.
    xercesc::InputSource* NewDtdSource(ByteSpan text) {
        xercesc::MemoryManager* memory = this;
        return new (memory) xercesc::MemBufInputSource(text.data(), text.size(), u"DTD", false, memory);
    }

private:
    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh*, const XMLCh*, bool hasInternalSubset,
                     bool hasExternalSubset) override {
        m_namesDtd = hasExternalSubset;
        m_dtdIsNext = m_namesDtd && !hasInternalSubset;
    }

    void endIntSubset() override { m_dtdIsNext = m_namesDtd; }

    void entityDecl(const xercesc::DTDEntityDecl& entity, bool isParameterEntity, bool isIgnored) override {
        NoteEntity(entity.getValueLen());
        SAXParser::entityDecl(entity, isParameterEntity, isIgnored);
    }

    void startElement(const xercesc::XMLElementDecl& element, unsigned uri, const XMLCh* prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count, bool isEmpty,
                      bool isRoot) override {
        for (XMLSize_t i = 0; i < count; ++i) {
            const xercesc::XMLAttr& attribute = *attributes.elementAt(i);
            if (!attribute.getSpecified()) AddText(xercesc::XMLString::stringLen(attribute.getValue()) + 1);
        }
        SAXParser::startElement(element, uri, prefix, attributes, count, isEmpty, isRoot);
    }

    bool m_namesDtd = false;
    bool m_dtdIsNext = false;
};

}  // namespace platform
