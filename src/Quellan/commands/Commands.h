// The commands that the factory makes.
#pragma once

#include <platform/ScopeExit.h>

#include "commands/SceneCommand.h"

// The base state of a history.
class CCmdOpenDoc final : public CSceneCommand {
    HRESULT Perform(CExecution&) override { return S_OK; }
};

template <class AddStep>
class TCmdAddObject : public CSceneCommand {
protected:
    virtual void FollowChain(CExecution&, const tCmdObjData*) {}

private:
    HRESULT Perform(CExecution& execution) final {
        tCmdObjData& data = *execution.Argument<tCmdObjData*>();
        platform::ScopeExit forgetHandle([&data, before = data.object] { data.object = before; });
        execution.Run<AddStep>(data);
        FollowChain(execution, data.next);
        forgetHandle.Dismiss();
        return S_OK;
    }
};

// Also sets the images that are chained behind the new one.
class CCmdAddImage final : public TCmdAddObject<CTrsAddImage> {
    void FollowChain(CExecution& execution, const tCmdObjData* chain) override;
    std::vector<CSubCommand*> UndoOrder() const override;
    std::optional<tLogSite> FailureSite() const override { return {{53, "CmdAddImage", "Adding image"}}; }
};

class CCmdAddTimer final : public TCmdAddObject<CTrsAddTimer> {
    std::optional<tLogSite> FailureSite() const override { return {{38, "CmdAddTimer", "Adding timer"}}; }
};

using CCmdAddBackgroundEvent = TCmdAddObject<CTrsAddBackGroundEvent>;
using CCmdAddBrowserEvent = TCmdAddObject<CTrsAddBrowserEvent>;
using CCmdAddBackground = TCmdAddObject<CTrsAddBackGround>;

// Sets one object, whatever is chained behind it.
template <class SetStep>
class TCmdSetAttributes final : public CSceneCommand {
    HRESULT Perform(CExecution& execution) override {
        execution.Run<SetStep>(*execution.Argument<const tCmdObjData*>());
        return S_OK;
    }
};

using CCmdSetTimerAttributes = TCmdSetAttributes<CFakeCmdSetTimerAttrib>;
using CCmdSetBGEventAttributes = TCmdSetAttributes<CFakeCmdSetBGEventAttrib>;
using CCmdSetBroEventAttributes = TCmdSetAttributes<CFakeCmdSetBroEventAttrib>;
using CCmdSetBackground = TCmdSetAttributes<CFakeCmdSetBgAttrib>;

// Sets those objects of a chain for whose type it has a step.
template <class... SetSteps>
class TCmdSetChain : public CSceneCommand {
public:
    static void SetChain(CExecution& execution, const tCmdObjData* chain) {
        for (const tCmdObjData* data = chain; data; data = data->next) (SetIfOfType<SetSteps>(execution, *data), ...);
    }

private:
    template <class SetStep>
    static void SetIfOfType(CExecution& execution, const tCmdObjData& data) {
        if (data.kind == SetStep::kType) execution.Run<SetStep>(data);
    }

    HRESULT Perform(CExecution& execution) final {
        SetChain(execution, execution.Argument<const tCmdObjData*>());
        return S_OK;
    }
};

class CCmdSetImageAttributes final : public TCmdSetChain<CFakeCmdSetImgAttrib> {
    std::optional<tLogSite> FailureSite() const override { return {{47, "CmdSetImageAttributes", "Setting images"}}; }
};

class CCmdSetObjectAttributes final : public TCmdSetChain<CFakeCmdSetImgAttrib, CFakeCmdSetBgAttrib> {
    std::optional<tLogSite> FailureSite() const override { return {{47, "CmdSetObjectAttributes", "Setting objects"}}; }
};

class CCmdRemoveObject final : public CSceneCommand {
    HRESULT Perform(CExecution& execution) override;
    std::optional<tLogSite> FailureSite() const override { return {{48, "CmdRemoveSceneObject", "Removing objects"}}; }
};

class CCmdProcessEventForObject final : public CSceneCommand {
    HRESULT Perform(CExecution& execution) override;
    void AnnounceWhole(CAudience& audience) const override;
    std::optional<tLogSite> FailureSite() const override { return m_stage; }

    ObjectHandle m_object;
    std::optional<tLogSite> m_stage;
};

// S_FALSE when the version is high enough already.
class CCmdUpdateZEMLVersion final : public CSceneCommand {
    HRESULT Perform(CExecution& execution) override;
    std::optional<tLogSite> FailureSite() const override { return {{38, "CmdUpdateZEMLVersion", "Updating version"}}; }
};
