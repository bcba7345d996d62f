#pragma once

#include "SimpleZEML/ElementKinds.h"
#include "xml/elements/classes/ClassNode.h"

// All elements of a kind derive from one template class, which does what that kind does in the player. Its members and
// methods are the kind's tables; the script of each method is a file in the folder that the settings name:
//     <folder>/@TIMER12@Class/OnTimer@Lv.zsc
namespace gelvan {

// Declares the class in the running compile. Throws the status of a template that cannot be read.
// Its text stands at `place`.
tInterfacePtr<cXmlNode_CLASS_DECLARE> BuildTemplateClass(const tElementKind& kind, Markup markup,
                                                         tSourcePosition place);

}  // namespace gelvan
