#pragma once

#include <Ondrix/SceneNotifications.h>
#include <platform/Window.h>

#include <set>
#include <unordered_map>

#include "editor/OpenScene.h"

// Keeps the items of a scene window and the images and background of a document alike, in both directions.
class CStageItems {
public:
    CStageItems(COpenScene& document, HWND window);

    // From the document to the window. Values come from the hint, since a dialog's preview is not in the document.
    void Update(Hint hint, const void* data);
    void InsertAll();

    // From the window to the document: makes one undo step of a gesture, unless it has changed nothing. Afterwards the
    // items show what the document holds, also when it has refused the edit.
    void Commit(const SCMNITEMS& gesture);
    // After a z-order drag, also one that was given up, the item stands where the document has it, in its place among
    // the images of its value.
    void EndZMove(const SCMNITEMS& gesture);

    // None, or null, for an object that has no item and the other way round.
    ItemHandle ItemOf(ObjectHandle object) const;
    ObjectHandle ObjectOf(ItemHandle item) const;

private:
    void SendLimits() const;
    void SuspendRedraw();

    void Insert(ObjectHandle object);
    ItemHandle InsertImage(const tImageData& image) const;
    ItemHandle InsertBackground(const tBackgroundData& background);
    void Delete(ObjectHandle object);
    void DeleteAll();

    void Set(ObjectHandle object, SCMITEM record) const;
    void Move(const tHintPosChanged& hint);
    void Resize(const tHintSizeChanged& hint);
    void SetSource(const tHintSrcChanged& hint);
    void PlaceBackground() const;
    void SetBackgroundColor(const CVariant& color) const;
    void Resynchronise(ObjectHandle object);
    void RestackLater(ObjectHandle object);
    void Restack();
    LONG ZOrderOf(ItemHandle item) const;
    bool IsBackground(ObjectHandle object) const;

    COpenScene& m_document;
    HWND m_window;
    std::unordered_map<ObjectHandle, ItemHandle> m_items;
    SCMITEM m_background;  // as given; the window only keeps what the placement has made of it
    bool m_redrawSuspended = false;
    std::set<LONG> m_unstacked;  // values whose images may stand out of their order until the next turn
};
