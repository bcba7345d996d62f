#pragma once

#include <Quellan/IHistory.h>
#include <platform/Geometry.h>

inline constexpr CLSID CLSID_DOCUMENTSCENE = MakeGuid("{03AFEA72-C043-426B-ACA0-BFE605946FB7}");
inline constexpr IID IID_IVellaDocumentScene = MakeGuid("{69538DF9-CAB1-478A-B1E4-DB5622AAC4CB}");

// The document of one scene, as its frame, views and dialogs read and edit it. It also answers IZDocument and
// IViewSubscribtion, and belongs to the user-interface thread.
//
// Operations without an HRESULT raise CWmxException. Once the contents are deleted, whatever needs them is
// E_UNEXPECTED.
struct IZDocScene : ISceneQueries {
    static constexpr const IID& kId = IID_IVellaDocumentScene;

    // --- Contents ---

    virtual HRESULT InitContents() = 0;
    virtual HRESULT DeleteContents() = 0;
    // Reads other contents and forgets the history; the document keeps its name and path.
    virtual HRESULT CreateSceneFromFile(const std::string& path) = 0;
    // These write a copy, and do not count as saving.
    virtual HRESULT Serialize(const std::string& path) const = 0;
    virtual HRESULT SerializeOffline(const std::string& path) const = 0;
    // True once for each time that somebody else has written the document's file.
    virtual bool IsFileModified() = 0;
    // True from when somebody else has written the document's file, whoever has been told so, until the document
    // reads or writes it again.
    virtual bool IsFileChangedOutside() = 0;

    // --- Edits ---
    // Each is one step of the history, even if it changes no value, and happens whole or not at all. All views are
    // told, except a `sender`, which may be null. While they are, another edit, an undo, a redo, saving and replacing
    // the contents are all E_UNEXPECTED.

    // These write the new handle into the record. Images chained behind a new image are changes to other objects.
    virtual HRESULT AddSceneObject(tImageData& data, IView* sender) = 0;
    virtual HRESULT AddSceneObject(tTimerData& data, IView* sender) = 0;
    virtual HRESULT AddSceneObject(tBackgroundEventData& data, IView* sender) = 0;
    virtual HRESULT AddSceneObject(tBrowserEventData& data, IView* sender) = 0;
    virtual HRESULT AddSceneObject(tBackgroundData& data, IView* sender) = 0;

    virtual HRESULT RemoveObject(const tCmdObjData& chain, IView* sender) = 0;

    virtual HRESULT SetObjectAttributes(const tTimerData& data) = 0;
    virtual HRESULT SetObjectAttributes(const tBackgroundEventData& data) = 0;
    virtual HRESULT SetObjectAttributes(const tBrowserEventData& data) = 0;
    virtual HRESULT SetObjectAttributes(const tBackgroundData& data) = 0;
    // Sets the images of a chain, and skips the other kinds.
    virtual HRESULT SetObjectAttributes(const tImageData& chain) = 0;
    // Sets the images and the background. Each element must be the whole record of its kind.
    virtual HRESULT SetObjectAttributes(const tCmdObjData& chain) = 0;
    // The same as an adaptation of the present state, which is no step of the history's (IHistory::AddFollowUp).
    virtual HRESULT AdaptObjectAttributes(const tCmdObjData& chain) = 0;

    // Applies one or more changes to the events of one object, in order.
    virtual HRESULT ProcessEventsForObject(std::span<const tObjectEventExport> changes) = 0;

    // Raises the markup version. False, and no step of the history, when it is that high already.
    virtual bool CheckAndModifyZEMLVersion(float version) = 0;

    virtual HRESULT Undo() = 0;
    virtual HRESULT Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // Borrowed until the contents are next replaced; null when there are none.
    virtual IHistory* GetHistory() const = 0;

    // --- Reading ---

    // These fill every value of the record from the object that it names, and clear `next`. A value that the object
    // has not, being of another kind or no object at all, stays as it was.
    virtual void GetObjectAttributes(tImageData& data) const = 0;
    virtual void GetObjectAttributes(tTimerData& data) const = 0;
    virtual void GetObjectAttributes(tBackgroundEventData& data) const = 0;
    virtual void GetObjectAttributes(tBrowserEventData& data) const = 0;
    virtual void GetObjectAttributes(tBackgroundData& data) const = 0;

    // Only images count. Both are 0 without any, and the maximum is never below 0.
    virtual LONG GetZOrderMax() const = 0;
    virtual LONG GetZOrderMin() const = 0;
    virtual ObjectHandle GetFirstObjectWithSameZOrder(ObjectHandle exclude, LONG zOrder) const = 0;
    virtual ObjectHandle GetNextObjectWithSameZOrder(ObjectHandle after, ObjectHandle exclude, LONG zOrder) const = 0;

    // The size of the stage in pixels. It is not saved.
    virtual SIZE GetBgSize() const = 0;
    virtual void SetBgSize(SIZE size) = 0;
};
