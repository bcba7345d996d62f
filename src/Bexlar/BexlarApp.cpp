// What makes the library a component server: its module object, its class and its messages.

#include <Mordane/ComFactory.h>
#include <Mordane/WmxApp.h>

#include "EditorScene/EditorScene.h"

namespace {

class CBexlarApp final : public CWmxApp {};

CBexlarApp theApp;

CComFactory g_sceneFactory(CLSID_EditorScene, CComFactory::Create<CEditorScene>, "Corvath.EditorScene",
                           "Corvath.EditorScene.1", "Composant de gestion de scene");

constexpr platform::TextEntry kMessages[] = {
    {SceneError::Utf8, "Utf8"},
    {SceneError::Utf16, "Utf16"},
    {SceneError::UnmatchedClosingMarkup, "A closing markup has been found\r\nwithout maching opening markup"},
    {SceneError::AttributeNotFound, "<ZEML> markup not found"},
    {SceneError::SizeTooSmall, "Size too small"},
    {SceneError::InvalidSyntax, "Invalid Vellastrom XML syntax\r\nLine : %1!d!  Column : %2!d!\r\n%3"},
    {SceneError::CannotOpenFile, "Vellastrom XML file could not be opend"},
    {SceneError::MarkupNotFound, "markup not found"},
    {SceneError::IncorrectStructure, "Incorrect Vellastrom XML stucture"},
    {SceneError::TooManyTags, "Too many %1 tags"},
    {SceneError::InvalidData, "Invalid data"},
    {SceneError::CannotWriteFile, "Can't write Vellastrom XML file"},
    {SceneError::EntityNotSupported, "Entity are not supported"},
    {SceneError::CannotReadFile, "Error while reading file %1 :\r\n%2"},
    {SceneError::ActionNotFound, "Action was not found."},
    {SceneError::EventNotFound, "Event was not found."},
};

const CMessageTable g_messages(kMessages);

}  // namespace
