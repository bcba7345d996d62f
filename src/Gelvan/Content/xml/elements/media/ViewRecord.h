#pragma once

#include <optional>

#include "framework/streams/BitWriter.h"
#include "xml/declarations/ClassDeclaration.h"
#include "xml/declarations/ViewDeclaration.h"

// The form of a view in the stream.
namespace gelvan {

// An attribute whose number is too large for the record, when there is one.
std::optional<ViewAttribute> FindUnwritableAttribute(const cViewDeclaration& view);

// `viewClass` is null for a view without one. Throws UnknownSymbol for a member that the class lacks.
void WriteViewRecord(cBitWriter& writer, const cViewDeclaration& view, const cClassDeclaration* viewClass);

}  // namespace gelvan
