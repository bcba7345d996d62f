#pragma once

#include <platform/XmlParser.h>

#include <memory>

#include "framework/objects/Object.h"

namespace gelvan {

// Starts and stops the XML platform and makes its parsers. No parser may outlive Stop.
class cXmlParserService : public TObject<InterfaceId::XmlParserService> {
public:
    static constexpr ClassId kClassId = ClassId::XmlParserService;

    ~cXmlParserService() override { Stop(); }

    // errors::UnableToStartParser when the platform does not start.
    tErrorID Start();
    void Stop();
    std::unique_ptr<platform::XmlParser> CreateParser() const;

private:
    bool m_started = false;
};

}  // namespace gelvan
