#pragma once

#include <memory>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "framework/Object.h"

namespace gelvan {

// A SAX parser that opens no external entity by itself and bounds the expansion of internal ones.
class cXmlParser : private xercesc::SecurityManager, public xercesc::SAXParser {
public:
    cXmlParser();

    /// Tells a request for an entity of the DOCTYPE's internal subset from the one for its DTD, which comes later.
    /// Needs a DTD handler to be installed.
    bool IsInInternalSubset() const { return m_inInternalSubset; }

private:
    void startIntSubset() override { m_inInternalSubset = true; }
    void endIntSubset() override { m_inInternalSubset = false; }

    bool m_inInternalSubset = false;
};

// Starts and stops the XML platform and makes its parsers. No parser may outlive Stop.
class cXmlParserService : public TObject<InterfaceId::XmlParserService> {
public:
    static constexpr ClassId kClassId = ClassId::XmlParserService;

    ~cXmlParserService() override { Stop(); }

    // errors::UnableToStartParser when the platform does not start.
    tErrorID Start();
    void Stop();
    std::unique_ptr<cXmlParser> CreateParser() const;

private:
    bool m_started = false;
};

}  // namespace gelvan
