#pragma once

#include "documents/SceneQueries.h"

// The document of one scene. It owns the scene, the command factory and the history, and turns each edit into a
// command.
class CZDocScene final : public CSceneQueries {
public:
    CZDocScene();

    bool IsModified() const override { return m_history && m_history->IsModified(); }

    HRESULT InitContents() override;
    HRESULT DeleteContents() override;
    HRESULT CreateSceneFromFile(const std::string& path) override;
    HRESULT Serialize(const std::string& path) const override;
    HRESULT SerializeOffline(const std::string& path) const override;
    bool IsFileModified() override { return RefreshDate(); }
    bool IsFileChangedOutside() override { return IsChangedOutside(); }

    HRESULT AddSceneObject(tImageData& data, IView* sender) override;
    HRESULT AddSceneObject(tTimerData& data, IView* sender) override;
    HRESULT AddSceneObject(tBackgroundEventData& data, IView* sender) override;
    HRESULT AddSceneObject(tBrowserEventData& data, IView* sender) override;
    HRESULT AddSceneObject(tBackgroundData& data, IView* sender) override;
    HRESULT RemoveObject(const tCmdObjData& chain, IView* sender) override;
    HRESULT SetObjectAttributes(const tTimerData& data) override;
    HRESULT SetObjectAttributes(const tBackgroundEventData& data) override;
    HRESULT SetObjectAttributes(const tBrowserEventData& data) override;
    HRESULT SetObjectAttributes(const tBackgroundData& data) override;
    HRESULT SetObjectAttributes(const tImageData& chain) override;
    HRESULT SetObjectAttributes(const tCmdObjData& chain) override;
    HRESULT AdaptObjectAttributes(const tCmdObjData& chain) override;
    HRESULT ProcessEventsForObject(std::span<const tObjectEventExport> changes) override;
    bool CheckAndModifyZEMLVersion(float version) override;

    HRESULT Undo() override;
    HRESULT Redo() override;
    bool CanUndo() const override { return m_history && m_history->CanUndo(); }
    bool CanRedo() const override { return m_history && m_history->CanRedo(); }
    IHistory* GetHistory() const override { return m_history.Get(); }

    void GetObjectAttributes(tImageData& data) const override { ReadBack(data.kKind, data); }
    void GetObjectAttributes(tTimerData& data) const override { ReadBack(data.kKind, data); }
    void GetObjectAttributes(tBackgroundEventData& data) const override { ReadBack(data.kKind, data); }
    void GetObjectAttributes(tBrowserEventData& data) const override { ReadBack(data.kKind, data); }
    void GetObjectAttributes(tBackgroundData& data) const override { ReadBack(data.kKind, data); }

    LONG GetZOrderMax() const override;
    LONG GetZOrderMin() const override;
    ObjectHandle GetFirstObjectWithSameZOrder(ObjectHandle exclude, LONG zOrder) const override;
    ObjectHandle GetNextObjectWithSameZOrder(ObjectHandle after, ObjectHandle exclude, LONG zOrder) const override;

    SIZE GetBgSize() const override { return m_bgSize; }
    void SetBgSize(SIZE size) override;

private:
    static constexpr SIZE kDefaultBgSize = {640, 480};

    void NewDocument() override;
    void OpenDocument(const std::string& path) override;
    void SaveDocument(const std::string& path) override;
    IEditorScene& Scene() const override;

    IHistory& History() const;
    void CreateContents();
    void ReleaseContents();
    void AdoptFile(const std::string& path, const platform::FileState& state);

    // Runs work that moves the history and tells the views. Until it is done, they are refused any other such work.
    template <class Work>
    auto Exclusively(Work work);
    void RequireIdle() const;

    enum class Entry { Step, FollowUp };

    // True when the command went into the history.
    bool RunCommand(CommandId id, const CommandArgument& argument, IView* sender, Entry entry = Entry::Step);
    HRESULT Edit(CommandId id, const CommandArgument& argument, IView* sender = nullptr, Entry entry = Entry::Step);

    void ReadBack(ObjectType type, tCmdObjData& data) const;
    // Nothing for an object that is no image.
    std::optional<LONG> ZOrderOf(ObjectHandle object) const;
    ObjectHandle FindZOrder(ObjectHandle from, ObjectHandle exclude, LONG zOrder) const;

    // All three or none. The commands call the scene without a reference, so the history comes last and goes first.
    TComPtr<IEditorScene> m_scene;
    TComPtr<ICmdFactory> m_factory;
    TComPtr<IHistory> m_history;

    bool m_busy = false;
    SIZE m_bgSize = kDefaultBgSize;
};
