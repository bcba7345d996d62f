#pragma once

#include <engine/EngineSession.h>

#include <memory>

// The one engine through which all scene windows decode and blend pictures. For the user-interface thread.

// Raises errors::EngineStartFailed.
void InitEngine();
void UninitEngine();

// Whoever holds the result keeps the engine running past UninitEngine.
std::shared_ptr<const engine::cEngineSession> SceneEngine();
engine::IStdProcedures& SceneProcedures();
