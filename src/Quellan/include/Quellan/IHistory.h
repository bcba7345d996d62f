#pragma once

#include <Quellan/ICommand.h>

#include <string>
#include <vector>

inline constexpr CLSID CLSID_CHistory = MakeGuid("{1FF73D32-C6BB-4A9D-9E27-4379447B07C0}");
inline constexpr IID IID_IHistory = MakeGuid("{76C55B02-2E1D-45AD-9964-08556A55F308}");

// The commands of one document in the order they ran, and which of them is the present and the saved state. The oldest
// stands for the base state and is never undone, so a history holds one command more than its maximum size.
//
// Adding, undoing, redoing and saving end with Hint::ModifiedChanged; they stand even if a view raises at that.
struct IHistory : IUnknown {
    static constexpr const IID& kId = IID_IHistory;

    // A size of 0 means no undo. The views may be null and are not kept alive.
    virtual void Create(DWORD maxSize, std::unique_ptr<ICommand> first, IViewSubscribtion* views) = 0;

    virtual std::size_t GetSize() const = 0;
    // 0 is E_INVALIDARG. The oldest commands go, but never the current one.
    virtual HRESULT SetMaxSize(DWORD maxSize) = 0;
    virtual DWORD GetMaxSize() const = 0;

    // Takes a command that has been executed. Whatever could be redone is dropped.
    virtual void AddCommand(std::unique_ptr<ICommand> command) = 0;
    // Takes a command that has been executed to adapt the present state, not as a step of the user's: it changes
    // nothing of what can be undone, and the state is modified until it is saved with it. It becomes part of the
    // present step, on the follow-ups that are in the scene; undo and redo take it back before they move, and bring it
    // back with the step where that is how the step was shown.
    virtual void AddFollowUp(std::unique_ptr<ICommand> command) = 0;

    // Where the owner now stands, in its own terms (the folder that relative paths start from, say). Each step keeps
    // the places where it has been the present step, with the follow-ups that it had there. Undo and redo bring a step
    // back as it was in the present place; one that was never shown there comes back as it was shown last, and it is
    // shown in the present place once the owner sets it again or adapts it.
    virtual void SetPlace(std::string place) = 0;
    // Where the present step was shown as it is now, the latest first.
    virtual std::vector<std::string> PlacesOfPresent() const = 0;

    virtual HRESULT Undo() = 0;
    virtual HRESULT Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;

    virtual bool IsModified() const = 0;
    virtual void SetSaved() = 0;

    // Keeps only the current command, and tells no view.
    virtual void Empty() = 0;
};
