// The edits of whole objects, most of them through a dialog over `frame`. Each is at most one undo step; failures raise
// CWmxException and leave the views showing the document.
#pragma once

#include "editor/OpenScene.h"

class QWidget;

// Null when the user has cancelled.
ObjectHandle InsertObject(COpenScene& document, ObjectType type, QWidget& frame);

void EditProperties(COpenScene& document, ObjectHandle object, QWidget& frame);
void EditEvents(COpenScene& document, ObjectHandle object, QWidget& frame);
void DeleteObjects(COpenScene& document, std::span<const ObjectHandle> objects);
