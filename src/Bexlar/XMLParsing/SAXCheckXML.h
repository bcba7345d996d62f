#pragma once

#include <platform/Types.h>

// Validates the bytes of a document against the ZEML DTD that the registry names, whichever DTD the document asks for.
// Nothing else outside the document is ever opened. Raises SceneError::InvalidSyntax with the place and the parser's
// message, or the error that kept the DTD from being read.
void ZEMLSyntaxicalCheck(platform::ByteSpan content);
