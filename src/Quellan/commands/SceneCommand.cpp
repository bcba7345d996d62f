#include "commands/SceneCommand.h"

#include <Mordane/ErrorLog.h>

CSceneCommand::CExecution::CExecution(CSceneCommand& command, IEditorScene& scene, const CommandArgument& argument,
                                      IView* sender)
    : m_command(command),
      m_scene(scene),
      m_argument(argument),
      m_transaction(&CSubCommand::Undo, command.UndoOrderOf(), command.m_views, sender) {}

CSceneCommand::~CSceneCommand() {
    while (!m_steps.empty()) m_steps.pop_back();
}

HRESULT CSceneCommand::Execute(IEditorScene& scene, const CommandArgument& argument, IViewSubscribtion* views,
                               IView* sender) {
    m_views = views;
    try {
        CExecution execution(*this, scene, argument, sender);
        const HRESULT result = Perform(execution);
        execution.Finish();
        return result;
    } catch (const CWmxException& error) {
        if (const auto site = FailureSite()) WmxCatchHelper(error, site->line, site->source, site->text);
        throw;
    }
}

void CSceneCommand::Undo() {
    CCommandTransaction transaction(&CSubCommand::Redo, RedoOrderOf(), m_views, nullptr);
    for (CSubCommand* step : UndoOrder()) transaction.Take(*step, [&] { step->Undo(); });
    Finish(transaction);
}

void CSceneCommand::Redo() {
    CCommandTransaction transaction(&CSubCommand::Undo, UndoOrderOf(), m_views, nullptr);
    for (CSubCommand* step : RedoOrder()) transaction.Take(*step, [&] { step->Redo(); });
    Finish(transaction);
}

std::vector<CSubCommand*> CSceneCommand::UndoOrder() const {
    std::vector<CSubCommand*> order;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) order.push_back(it->get());
    return order;
}

std::vector<CSubCommand*> CSceneCommand::RedoOrder() const {
    std::vector<CSubCommand*> order;
    for (const auto& step : m_steps) order.push_back(step.get());
    return order;
}

void CSceneCommand::Finish(CCommandTransaction& transaction) const {
    transaction.Comit([this](CAudience& audience) { AnnounceWhole(audience); });
}
