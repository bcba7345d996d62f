#include "framework/XmlParserService.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace gelvan {

tErrorID cXmlParserService::Start() {
    if (m_started) return errors::NoError;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        return errors::UnableToStartParser;
    }
    m_started = true;
    return errors::NoError;
}

void cXmlParserService::Stop() {
    // The platform counts its users, and the scene model is one of them.
    if (std::exchange(m_started, false)) xercesc::XMLPlatformUtils::Terminate();
}

std::unique_ptr<platform::XmlParser> cXmlParserService::CreateParser() const {
    if (!m_started) throw errors::UnableToInitializeParser;
    return std::make_unique<platform::XmlParser>();
}

}  // namespace gelvan
