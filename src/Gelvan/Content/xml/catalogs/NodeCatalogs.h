#pragma once

#include "framework/values/WString.h"
#include "xml/catalogs/CatalogService.h"

namespace gelvan {

class cCodeNode;
class cDeclaration;
class cXmlNode;

// Knows the node class of every element of markup 1.1.
class cXmlNodeCatalog : public cObject, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::XmlNodeCatalog;

    cXmlNodeCatalog() : tVersionInfo(Markup::V11) {}

    // A node that is yet to parse its attributes. NotImplemented for an unknown name.
    tResult<tInterfacePtr<cXmlNode>> CreateNode(cWStringView element) const;
    // A MEMBER, PARAMETER, BITMAP_DECLARE or FILE around a finished record, or what cXmlNode::Attach failed with.
    tResult<tInterfacePtr<cXmlNode>> CreateNodeFor(cWStringView element, cDeclaration& record) const;

protected:
    explicit cXmlNodeCatalog(Markup markup) : tVersionInfo(markup) {}
};

class cXmlNodeCatalog12 final : public cXmlNodeCatalog {
public:
    static constexpr ClassId kClassId = ClassId::XmlNodeCatalog12;

    cXmlNodeCatalog12() : cXmlNodeCatalog(Markup::V12) {}
};

// Makes element nodes with the catalogue of the running compile's markup version.
class cXmlNodeInfoService final : public tCatalogService {
public:
    static constexpr ClassId kClassId = ClassId::XmlNodeInfoService;

    static const cXmlNodeCatalog& GetCatalog();

    bool HandlesId(InterfaceId id) const override { return id == InterfaceId::XmlNode; }
};

// Knows the classes of the code nodes of markup 1.1. The script compilers do not come here: each knows its own.
class cCodeNodeCatalog : public cObject, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::CodeNodeCatalog;

    cCodeNodeCatalog() : tVersionInfo(Markup::V11) {}

    // A node of the class that stands for the requested one in this version.
    tResult<tInterfacePtr<cCodeNode>> CreateNode(ClassId requested) const;

protected:
    explicit cCodeNodeCatalog(Markup markup) : tVersionInfo(markup) {}
};

class cCodeNodeCatalog12 final : public cCodeNodeCatalog {
public:
    static constexpr ClassId kClassId = ClassId::CodeNodeCatalog12;

    cCodeNodeCatalog12() : cCodeNodeCatalog(Markup::V12) {}
};

class cCodeNodeInfoService final : public tCatalogService {
public:
    static constexpr ClassId kClassId = ClassId::CodeNodeInfoService;

    static const cCodeNodeCatalog& GetCatalog();

    bool HandlesId(InterfaceId id) const override { return id == InterfaceId::CodeNode; }
};

}  // namespace gelvan
