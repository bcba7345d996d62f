// What each type of field of an attribute dialog looks like, and how a value goes into it and comes out.
#pragma once

#include <Bexlar/SceneExports.h>
#include <Tavrel/dialogs/attributes/AttributeTables.h>

class QBoxLayout;
class QWidget;

bool IsNumber(const tAttributeField& field);

// Creates the labelled controls as children of `dialog`: the ungrouped ones on top, the groups side by side below.
void LayOutFields(std::span<const tAttributeField> fields, QWidget& dialog, QBoxLayout& page);
// Puts `companion` to the right of a field's control.
void PlaceBeside(QWidget& control, QWidget& companion);

// Gives a number's control the range and the default of its attribute.
void SetRange(const tAttributeField& field, QWidget& control, const tDefaultAttribute& attribute);

// The value as the field can hold it.
CVariant FitValue(const tAttributeField& field, const CVariant& value);
CVariant LimitValue(const CVariant& value, PreviewLimit limit, const tDefaultAttribute& attribute);

void WriteField(const tAttributeField& field, QWidget& control, const CVariant& value);
// False for a number's text that is none. That, or an empty one, leaves the value as it is.
bool ReadField(const tAttributeField& field, const QWidget& control, CVariant& value);
