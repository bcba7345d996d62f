#include "commands/Commands.h"

#include <Mordane/ErrorLog.h>

#include <algorithm>

namespace {

constexpr std::string_view kEventsSource = "CmdProcessEventForObject";
constexpr tLogSite kCheckingEvents = {67, kEventsSource, "Create List"};
constexpr tLogSite kChangingEvents = {76, kEventsSource, "Execute each command"};
constexpr tLogSite kAnnouncingEvents = {88, kEventsSource, "Update views"};
constexpr tLogSite kRemovingEvent = {51, "FakeCmdRemoveEventFromObject", "Remove Event Fake Cmd Execute"};

const tLogSite& Trace(const tLogSite& site) {
    WmxTrace(site.line, site.source, site.text);
    return site;
}

bool HasKnownKind(const tObjectEventExport& change) {
    return change.kind == EventChange::Add || change.kind == EventChange::Remove || change.kind == EventChange::Modify;
}

}  // namespace

void CCmdAddImage::FollowChain(CExecution& execution, const tCmdObjData* chain) {
    CCmdSetImageAttributes::SetChain(execution, chain);
}

std::vector<CSubCommand*> CCmdAddImage::UndoOrder() const {
    // The new image goes first, so that the views never see the others move back under it.
    std::vector<CSubCommand*> order = CSceneCommand::UndoOrder();
    if (!order.empty()) std::rotate(order.begin(), order.end() - 1, order.end());
    return order;
}

HRESULT CCmdRemoveObject::Perform(CExecution& execution) {
    for (const auto* data = execution.Argument<const tCmdObjData*>(); data; data = data->next) {
        execution.Run<CFakeCmdRemoveObject>(data->object);
    }
    return S_OK;
}

HRESULT CCmdProcessEventForObject::Perform(CExecution& execution) {
    m_stage = Trace(kCheckingEvents);
    const auto changes = execution.Argument<std::span<const tObjectEventExport>>();
    if (changes.empty() || !std::all_of(changes.begin(), changes.end(), HasKnownKind)) WmxThrow(E_INVALIDARG);

    m_stage = Trace(kChangingEvents);
    for (const tObjectEventExport& change : changes) {
        if (change.kind == EventChange::Add) {
            execution.Run<CFakeCmdAddEventToObject>(change);
        } else if (change.kind == EventChange::Remove) {
            Trace(kRemovingEvent);
            execution.Run<CFakeCmdRemoveEventFromObject>(change);
        } else {
            execution.Run<CFakeCmdModifyEventOfObject>(change);
        }
    }

    m_stage = Trace(kAnnouncingEvents);
    m_object = changes.front().object;
    return S_OK;
}

void CCmdProcessEventForObject::AnnounceWhole(CAudience& audience) const {
    audience.Tell(Hint::EventsChanged, &m_object);
}

HRESULT CCmdUpdateZEMLVersion::Perform(CExecution& execution) {
    return execution.Run<CFakeCmdUpdateZEMLVersion>(execution.Argument<float>()).HasChanged() ? S_OK : S_FALSE;
}
