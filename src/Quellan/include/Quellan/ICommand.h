// Every edit of a scene is a command: made by number, executed once, and then kept by the history.
#pragma once

#include <Bexlar/IEditorScene.h>
#include <Quellan/IView.h>
#include <Quellan/ObjectData.h>

#include <memory>
#include <span>
#include <variant>

inline constexpr CLSID CLSID_CCmdFactory = MakeGuid("{8DC65D38-8EE5-4CA5-A0C6-AAE0DC6CB554}");
inline constexpr IID IID_ICmdFactory = MakeGuid("{CA120565-E085-4952-9F80-9A3873F5BD37}");

enum class CommandId : DWORD {
    OpenDoc = 1,
    AddImage = 2,
    SetImageAttributes = 3,
    AddTimer = 4,
    SetTimerAttributes = 5,
    AddBackgroundEvent = 6,
    SetBGEventAttributes = 7,
    AddBrowserEvent = 8,
    SetBroEventAttributes = 9,
    RemoveObject = 10,
    AddBackground = 11,
    SetBackground = 12,
    ProcessEventForObject = 13,
    SetObjectAttributes = 14,
    UpdateZEMLVersion = 15,
};

// Borrowed for the length of `Execute`.
using CommandArgument = std::variant<std::monostate,                       // open
                                     tCmdObjData*,                         // add
                                     const tCmdObjData*,                   // set and remove
                                     std::span<const tObjectEventExport>,  // events
                                     float>;                               // version

// Each operation either does all its work, or raises and leaves the scene as it was.
struct IHistoryItem {
    virtual ~IHistoryItem() = default;

    // S_FALSE means that there is nothing to keep. The scene and the views must outlive the item. `views` may be null;
    // `sender` is a view that need not be told.
    virtual HRESULT Execute(IEditorScene& scene, const CommandArgument& argument, IViewSubscribtion* views,
                            IView* sender) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

struct ICommand : IHistoryItem {};

struct ICmdFactory : IUnknown {
    static constexpr const IID& kId = IID_ICmdFactory;

    // An unknown id gives S_OK and no command.
    virtual HRESULT CreateCommand(CommandId id, std::unique_ptr<ICommand>& command) = 0;
};
