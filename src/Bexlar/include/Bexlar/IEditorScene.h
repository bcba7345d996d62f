#pragma once

#include <Bexlar/ISceneQueries.h>
#include <Bexlar/SceneErrors.h>
#include <platform/Files.h>

inline constexpr GUID CLSID_EditorScene = MakeGuid("{10A8F015-3644-47DB-8BF4-790CB418A870}");
inline constexpr GUID IID_IEditorScene = MakeGuid("{A4A82018-F0FF-4E0F-A052-67D8613AC136}");

// One scene: its ZEML text, and the objects that the text declares. Every edit changes both, touches no other byte of
// the text, and either succeeds or changes nothing.
//
// Operations that return an HRESULT report failure by it, with the thread's error information; the others raise
// CWmxException. An unknown handle, type, attribute id or index is E_INVALIDARG. A scene belongs to one thread.
struct IEditorScene : ISceneQueries {
    static constexpr const GUID& kId = IID_IEditorScene;

    // --- The document ---

    // These two replace the contents and end all earlier handles; if they fail, the contents stay.
    virtual HRESULT CreateNewScene() = 0;
    virtual HRESULT CreateSceneFromFile(const std::string& path) = 0;
    // The same, and says what was read: the stamp of the file through the descriptor that read it, and what it held.
    virtual HRESULT CreateSceneFromFile(const std::string& path, platform::FileState& read) = 0;

    // Writes the text in the encoding that it was read in. If that fails, an existing file stays whole.
    virtual HRESULT Serialize(const std::string& path) const = 0;
    // The same, and says what was written: the stamp of the file in place, through the descriptor that wrote it, and
    // what it holds. Neither is taken from the file's name, which another program may have written to since.
    virtual HRESULT Serialize(const std::string& path, platform::FileState& written) const = 0;
    // Writes it in UTF-8, with the player class that a browser page talks to.
    virtual HRESULT SerializeOffline(const std::string& path) const = 0;

    // Raises the markup version to `version`; true if it was lower or missing. Hands out a record in either case.
    virtual bool CheckAndModifyZEMLVersion(float version, ChangeRecord& record) = 0;

    // --- Change records ---
    // The scene keeps no history. The caller undoes records newest first and redoes them oldest first, and may delete
    // them in any order. A null record, and one that is already in the state asked for, changes nothing.

    virtual void Undo(ChangeRecord record) = 0;
    virtual void Redo(ChangeRecord record) = 0;
    virtual HRESULT DeleteHistory(ChangeRecord record) = 0;

    // --- Objects ---

    virtual HRESULT AddImage(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddTimer(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddBackgroundEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddBrowserEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    // A second background is SceneError::TooManyTags.
    virtual HRESULT AddBackground(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;

    virtual HRESULT DeleteObject(ObjectHandle object, ChangeRecord& record) = 0;
    // Frees an object that is no longer in the scene, together with the record that could bring it back.
    virtual HRESULT DeleteObject(ObjectHandle object) = 0;

    // The record is null when nothing changes, as with an unset value. A value of another kind than the attribute's is
    // E_INVALIDARG; values are not held to the attribute's range. Markup that the scene could not read, such as an
    // entity, stays until the attribute is given another value than the one that it was taken for.
    virtual HRESULT SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value, ChangeRecord& record) = 0;

    // --- The events of an object ---

    // Adding makes the event if need be; removing its last instruction removes it.
    virtual HRESULT AddEventToObject(const tObjectEventExport& change, ChangeRecord& record) = 0;
    virtual HRESULT RemoveEventFromObject(const tObjectEventExport& change, ChangeRecord& record) = 0;
    virtual HRESULT ModifyEventOfObject(const tObjectEventExport& change, ChangeRecord& record) = 0;

protected:
    ~IEditorScene() = default;
};
