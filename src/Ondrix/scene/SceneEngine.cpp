#include "scene/SceneEngine.h"

#include <Mordane/Exception.h>
#include <engine/Error.h>

#include "Errors.h"

namespace {

std::shared_ptr<const engine::cEngineSession> g_keptByClass;
std::weak_ptr<const engine::cEngineSession> g_engine;

}  // namespace

void InitEngine() {
    g_keptByClass = g_engine.lock();
    if (g_keptByClass) return;
    try {
        g_engine = g_keptByClass = std::make_shared<engine::cEngineSession>();
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
        WmxThrow(errors::EngineStartFailed);
    } catch (...) {
        WmxThrow(errors::EngineStartFailed);
    }
}

void UninitEngine() {
    g_keptByClass.reset();
}

std::shared_ptr<const engine::cEngineSession> SceneEngine() {
    auto session = g_engine.lock();
    if (!session) WmxThrow(errors::EngineStartFailed);
    return session;
}

engine::IStdProcedures& SceneProcedures() {
    return SceneEngine()->Procedures();
}
